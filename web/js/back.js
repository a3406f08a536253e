// The browser's back button or swipe while a floor is played: one history entry of our own
// stands in front of the page, so a back opens the game's pause instead of leaving, and is put
// back at once for the next back (which resumes). Where the game does not answer a back (the
// title, the menus) the entry is taken away again and back leaves the page as usual.
const MARK = "goingup";

// Browsers skip entries a page adds before the player has touched it, so one is only added
// after the first touch.
const touched = () => !navigator.userActivation || navigator.userActivation.hasBeenActive;

export class BackGesture {
  constructor(onBack) {
    this.onBack = onBack;
    // After a reload the page may stand on its own entry already.
    this.held = Boolean(history.state && history.state[MARK]);
    this.unwinding = false;
    window.addEventListener("popstate", () => this.popped());
  }

  // Called once per frame: whether the game answers a back gesture now.
  update(wanted) {
    if (this.unwinding) return;
    if (wanted && !this.held && touched()) {
      this.hold();
    } else if (!wanted && this.held) {
      this.held = false;
      this.unwinding = true;
      history.back();
    }
  }

  hold() {
    history.pushState({ [MARK]: true }, "");
    this.held = true;
  }

  popped() {
    if (this.unwinding) {
      this.unwinding = false;
      return;
    }
    if (!this.held) return;
    this.held = false;
    this.onBack();
    this.hold();
  }
}
