// The portal build's adapter: web-game portals host the game in a frame and want to hear, through
// their SDK, when loading is done and when play starts and stops, and to show their own adverts
// in breaks. Every hook goes through here, so one portal's SDK is a few lines of glue: an object
// at `window.goingupPortalSdk` with these methods (any may be missing):
//   loadingFinished()          the title is up and takes input
//   gameplayStart(), gameplayStop()
//                              a floor is played from its start to its clear or game over;
//                              a pause or an advert stops it
//   adBreak() -> Promise        an interstitial: resolves when the portal's advert is over
//   rewardedBreak() -> Promise<boolean>
//                              a video for coins or a hint: resolves true only when watched to
//                              its end, and only then is the reward given
//   listen({ mute(on), pause(on) })
//                              the host's own mute and pause buttons
// Without one it talks to nothing: every break is over at once, unwatched.
const NOTHING = {};

export class Portal {
  constructor(sdk = window.goingupPortalSdk || NOTHING) {
    this.sdk = sdk;
    this.loaded = false;
    this.playing = false; // as the portal was last told
    this.wanted = false; // as the game is
  }

  call(name, ...args) {
    const hook = this.sdk[name];
    if (typeof hook !== "function") return undefined;
    try {
      return hook.apply(this.sdk, args);
    } catch (why) {
      console.warn(`goingup: the portal's ${name} failed:`, why);
      return undefined;
    }
  }

  loadingFinished() {
    this.loaded = true;
    this.call("loadingFinished");
    this.gameplay(this.wanted);
  }

  // A game started on a floor (?scene=) plays before its first frame is shown: the portal
  // hears of it once loading is over.
  gameplay(playing) {
    this.wanted = playing;
    if (!this.loaded || playing === this.playing) return;
    this.playing = playing;
    this.call(playing ? "gameplayStart" : "gameplayStop");
  }

  // Break `id`; `over(id, watched)` when the portal says it is over.
  adBreak(id, rewarded, over) {
    const asked = rewarded ? this.call("rewardedBreak") : this.call("adBreak");
    Promise.resolve(asked).then(
      (watched) => over(id, rewarded && watched === true),
      () => over(id, false),
    );
  }

  listen(host) {
    this.call("listen", host);
  }
}
