// Loads the game: the wasm module, the asset pack and the font in parallel behind a progress
// bar, then starts it. Everything comes from the game's own folder.
import { compileWhileDownloading, download, Progress } from "./download.js";
import { Game } from "./game.js";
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

function loadFont(buffer) {
  if (!buffer || typeof FontFace !== "function") return Promise.resolve(false);
  const face = new FontFace("GoingUp", buffer);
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

// Puts every asset into the runtime's file system, where the game reads its content: each file
// is a view of the pack's bytes (the file system owns it), not a copy.
function installAssets(FS, pack) {
  const bytes = new Uint8Array(pack);
  const made = new Set();
  for (const [path, start, end] of site.assets) {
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

function startRuntime(wasm, pack, bridge) {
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
          pack.then((buffer) => {
            bridge.assetBytes = installAssets(Module.FS, buffer);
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
  const grab = (name) => download(versioned(name), (bytes) => progress.report(name, bytes));
  const wasm = compileWhileDownloading(versioned("goingup.wasm"), (bytes) => progress.report("goingup.wasm", bytes));
  const pack = grab("assets.pack");
  const font = site.font ? grab(site.font).then(loadFont, () => false) : Promise.resolve(false);
  // The loading screen's name shows from the first paint; it is lettered in the game's font
  // once that is in (a system font if it cannot be had).
  font.then(() => loading.classList.add("lettered"));
  const game = new Game(document.getElementById("game"), site);
  const Module = await startRuntime(wasm, pack, game.bridge);
  progress.report("goingup.js", site.sizes["goingup.js"]);
  await font;
  game.run(Module, firstScene(), () => {
    progress.finish();
    // Once the title is up, so its downloads come first; a portal keeps the game itself.
    if (!site.portal) keepForOffline();
  });
}

boot().catch(fail);
window.addEventListener("unhandledrejection", (e) => fail(e.reason));
