// Work done a piece at a time in the page's idle moments, so none of it lengthens a frame.
const requestIdle =
  window.requestIdleCallback || ((f) => setTimeout(() => f({ didTimeout: false, timeRemaining: () => 4 }), 50));

// Runs `jobs` (functions, taken from the front) while the page is idle: one starts when at least
// `roomMs` of the idle moment is left, or runs alone once the browser has waited `timeout` ms for
// an idle moment. `stopped()` ends it early.
export function runWhenIdle(jobs, { roomMs = 1, timeout = 500, stopped = () => false } = {}) {
  const some = (deadline) => {
    if (stopped()) return;
    while (jobs.length > 0 && (deadline.didTimeout || deadline.timeRemaining() >= roomMs)) {
      jobs.shift()();
      if (deadline.didTimeout) break;
    }
    if (jobs.length > 0) requestIdle(some, { timeout });
  };
  requestIdle(some, { timeout });
}
