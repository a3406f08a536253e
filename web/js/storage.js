// The progress kept in the browser's localStorage, one key holding the store's JSON. A browser
// that refuses (private mode, a full quota, blocked site data) throws on any use of it: the
// game plays on all the same, and a small notice says that the progress will not be kept.
const KEY = "goingup.progress";
const ASIDE = "goingup.progress.unreadable";
const PROBE = "goingup.probe";
const NOTICE_SECONDS = 8;

export class ProgressStorage {
  constructor(notice) {
    this.notice = notice;
    this.refused = false;
  }

  // A browser may hand out storage that throws on the first write: try one at the start, so the
  // player learns it before playing rather than after.
  probe() {
    try {
      const store = window.localStorage;
      store.setItem(PROBE, "1");
      store.removeItem(PROBE);
    } catch (why) {
      this.refuse(why);
    }
  }

  read() {
    try {
      return window.localStorage.getItem(KEY);
    } catch (why) {
      this.refuse(why);
      return null;
    }
  }

  write(text) {
    try {
      window.localStorage.setItem(KEY, text);
      return true;
    } catch (why) {
      this.refuse(why);
      return false;
    }
  }

  // Moves unreadable progress out of the way, exactly as it was kept, so the next visit does not
  // stumble on it again and nothing of it is lost.
  setAside() {
    try {
      const text = window.localStorage.getItem(KEY);
      if (text === null) return;
      window.localStorage.setItem(ASIDE, text);
      window.localStorage.removeItem(KEY);
    } catch (why) {
      this.refuse(why);
    }
  }

  refuse(why) {
    if (this.refused) return;
    this.refused = true;
    console.warn("goingup: progress cannot be kept in this browser:", why);
    if (!this.notice) return;
    this.notice.hidden = false;
    setTimeout(() => this.notice.classList.add("faded"), NOTICE_SECONDS * 1000);
  }
}
