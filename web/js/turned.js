// A phone held sideways: the game is made for portrait and would be a thin strip, so a "turn
// your phone" card covers the page and the game rests until the phone is upright again. Tablets
// (taller than a phone's short side) and desktop windows play sideways with bars.
const PHONE_TURNED = "(orientation: landscape) and (pointer: coarse) and (max-height: 540px)";

export function watchTurned(card, onChange) {
  const query = window.matchMedia ? window.matchMedia(PHONE_TURNED) : null;
  let turned = null;
  const check = () => {
    const now = Boolean(query && query.matches);
    if (now === turned) return;
    turned = now;
    card.hidden = !now;
    onChange(now);
  };
  if (query) query.addEventListener("change", check);
  window.addEventListener("resize", check);
  check();
}

// The card's words from the game's string table, in the game's language, once the game runs.
export function wordTheCard(card, text) {
  const words = text("turn_phone");
  if (words) card.querySelector(".words").textContent = words;
}
