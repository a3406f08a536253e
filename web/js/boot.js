// Loads the game: what the title needs (the wasm module, the title's part of the asset pack and
// the font's first face) in parallel behind a progress bar, then starts it; the rest of the pack
// follows while the title is shown. Everything comes from the game's own folder.
import { compileWhileDownloading, download, Progress } from "./download.js";
import { Game } from "./game.js";
import { runWhenIdle } from "./idle.js";
import { keepForOffline } from "./offline.js";

const site = JSON.parse(document.getElementById("goingup-site").textContent);
const versioned = (name) => `${name}?v=${site.version}`;
const loading = document.getElementById("loading");
const progress = new Progress(site.sizes, loading.querySelector(".fill"), loading);

function fail(why) {
  const box = document.getElementById("failure");
  box.querySelector(".why").textContent = String(why && why.message ? why.message : why);
  box.hidden = false;
  loading.hidden = true;
  console.error("goingup:", why);
}

// The font's other faces, named with the characters they cover: asked for once the title's
// downloads are in (at once where the browser speaks Japanese, as its title needs them), or as
// soon as a text needs one (text.js).
const laterFaces =
  typeof FontFace === "function"
    ? site.fonts.slice(1).map(([name, unicodeRange]) => new FontFace("GoingUp", `url("${versioned(name)}")`, { unicodeRange }))
    : [];
laterFaces.forEach((face) => document.fonts.add(face));
const askForLaterFaces = () => laterFaces.forEach((face) => face.load().catch(() => {})); // said by the texts that wait

// The font's first face, from its bytes.
function loadFont(buffer) {
  if (!buffer || typeof FontFace !== "function") return Promise.resolve(false);
  const face = new FontFace("GoingUp", buffer, faceRange(site.fonts[0]));
  return face.load().then(
    (loaded) => {
      document.fonts.add(loaded);
      return true;
    },
    (why) => {
      console.warn("goingup: the font cannot be used, texts fall back to a system font:", why);
      return false;
    },
  );
}

const INSTALL_SLICE = 24;
const faceRange = (font) => (font[1] ? { unicodeRange: font[1] } : {});

// Puts a part of the pack into the runtime's file system, where the game reads its content:
// each file is a view of the pack's bytes (the file system owns it), not a copy.
function installAssets(FS, pack, files) {
  const bytes = pack instanceof Uint8Array ? pack : new Uint8Array(pack);
  const made = new Set();
  for (const [path, start, end] of files) {
    const full = "/assets/" + path;
    const dir = full.slice(0, full.lastIndexOf("/"));
    if (!made.has(dir)) {
      FS.mkdirTree(dir);
      made.add(dir);
    }
    FS.writeFile(full, bytes.subarray(start, end), { canOwn: true });
  }
  return bytes;
}

// The files of a pack that lists them itself (make_site.py): the index's length in 4 bytes, the
// index as JSON, then the files.
function packIndex(buffer) {
  const length = new DataView(buffer).getUint32(0, true);
  return JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
}

// The same, a few files at a time in the page's idle moments, for the rest of the pack that
// arrives while the title is shown (its hundreds of files at once made a long frame).
function installInSlices(FS, pack, files) {
  const bytes = new Uint8Array(pack);
  const slices = [];
  for (let i = 0; i < files.length; i += INSTALL_SLICE) slices.push(files.slice(i, i + INSTALL_SLICE));
  return new Promise((resolve) => {
    const jobs = slices.map((slice) => () => installAssets(FS, bytes, slice));
    jobs.push(() => resolve(bytes));
    runWhenIdle(jobs, { roomMs: 3, timeout: 100 });
  });
}

function startRuntime(wasm, title, bridge) {
  return new Promise((resolve, reject) => {
    const Module = {
      web: bridge,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => reject(new Error("the game stopped: " + what)),
      instantiateWasm(imports, receive) {
        wasm
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch(reject);
        return {};
      },
      preRun: [
        () => {
          Module.addRunDependency("assets");
          title.then((buffer) => {
            bridge.assetBytes = [installAssets(Module.FS, buffer, site.packs[0][1])];
            Module.removeRunDependency("assets");
          }, reject);
        },
      ],
      onRuntimeInitialized: () => resolve(Module),
    };
    window.Module = Module;
    const script = document.createElement("script");
    script.src = versioned("goingup.js");
    script.onerror = () => reject(new Error("cannot load goingup.js"));
    document.body.appendChild(script);
  });
}

function firstScene() {
  const asked = new URLSearchParams(location.search).get("scene");
  return asked && /^[A-Za-z0-9_]+$/.test(asked) ? asked : "";
}

async function boot() {
  const game = new Game(document.getElementById("game"), site);
  const grab = (name) => download(versioned(name), (bytes) => progress.report(name, bytes));
  let wasmIn;
  const wasmDownloaded = new Promise((resolve) => (wasmIn = resolve));
  const wasm = compileWhileDownloading(versioned("goingup.wasm"), (bytes) => progress.report("goingup.wasm", bytes), wasmIn);
  const [[titleName], [restName, , restSize]] = site.packs;
  const title = grab(titleName);
  title.then((buffer) => game.titleArrived(buffer), () => {});
  const fontBytes = site.fonts.length ? grab(site.fonts[0][0]) : Promise.resolve(null);
  if (/^ja\b/i.test(navigator.language || "")) askForLaterFaces();
  const font = fontBytes.then(loadFont, () => false);
  // The rest of the pack once the title's downloads are in, so that it takes none of their
  // bandwidth; a stage asked for before it is in waits with the loading screen (game.js).
  const rest = Promise.all([wasmDownloaded, title.catch(() => null), font]).then(() => {
    askForLaterFaces();
    return download(versioned(restName), (bytes) => game.restProgress(bytes / (restSize || 1)));
  });
  // The loading screen's name shows from the first paint; it is lettered in the game's font
  // once that is in (a system font if it cannot be had).
  font.then(() => loading.classList.add("lettered"));
  const Module = await startRuntime(wasm, title, game.bridge);
  progress.report("goingup.js", site.sizes["goingup.js"]);
  const restIn = rest
    .then((buffer) => {
      const files = packIndex(buffer);
      return installInSlices(Module.FS, buffer, files).then((bytes) => game.restArrived(bytes, files));
    });
  await font;
  // A game started elsewhere than on the title (?scene=) waits for the whole pack.
  const scene = firstScene();
  if (scene) await restIn;
  else restIn.catch(fail);
  game.run(Module, scene, () => {
    progress.finish();
    // Once the title is up, so its downloads come first; a portal keeps the game itself.
    if (!site.portal) keepForOffline();
  });
}

boot().catch(fail);
window.addEventListener("unhandledrejection", (e) => fail(e.reason));
