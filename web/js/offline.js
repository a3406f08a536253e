// Playing offline: registers the service worker (sw.js, made by the site build), which keeps
// every file of this build and swaps in a new build whole at the next start (docs/web.md).
// A page served where workers cannot run (plain http from another machine, a sandboxed frame)
// plays as before, online.
export function keepForOffline() {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker
    .register("sw.js", { updateViaCache: "none" })
    .catch((why) => console.warn("goingup: the game cannot be kept for offline play:", why));
}
