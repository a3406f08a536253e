// The site's server compresses as a host would: the build's Brotli copy where the browser takes
// Brotli, else gzip, else the file as it is; a file that is already compressed goes as it is.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { gunzipSync } from "node:zlib";

import { serve } from "../../tools/web/serve.mjs";

function get(url, acceptEncoding) {
  return new Promise((done, fail) => {
    const req = request(url, { headers: acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {} }, (res) => {
      const parts = [];
      res.on("data", (p) => parts.push(p));
      res.on("end", () => done({ encoding: res.headers["content-encoding"], body: Buffer.concat(parts) }));
    });
    req.on("error", fail);
    req.end();
  });
}

test("each file goes as the browser takes it: Brotli copy, gzip, or as it is", async () => {
  const root = mkdtempSync(join(tmpdir(), "goingup-serve-"));
  const script = "export const a = 1;\n".repeat(50);
  writeFileSync(join(root, "index.html"), "<!doctype html>");
  writeFileSync(join(root, "game.js"), script);
  writeFileSync(join(root, "game.js.br"), "brotli bytes as the build made them");
  writeFileSync(join(root, "icon.png"), "png bytes");
  writeFileSync(join(root, "icon.png.br"), "never sent");
  const site = await serve(root);
  try {
    const cases = [
      ["game.js", "gzip, deflate, br", "br", (b) => b.toString() === "brotli bytes as the build made them"],
      ["game.js", "gzip, deflate", "gzip", (b) => gunzipSync(b).toString() === script],
      ["game.js", "", undefined, (b) => b.toString() === script],
      ["index.html", "br, gzip", "gzip", (b) => gunzipSync(b).toString() === "<!doctype html>"], // no copy made
      ["icon.png", "br, gzip", undefined, (b) => b.toString() === "png bytes"],
    ];
    for (const [file, accepts, encoding, bodyIsRight] of cases) {
      const got = await get(site.url + file, accepts);
      assert.equal(got.encoding, encoding, `${file} for "${accepts}"`);
      assert.ok(bodyIsRight(got.body), `${file} for "${accepts}": ${got.body}`);
    }
  } finally {
    await site.close();
    rmSync(root, { recursive: true });
  }
});
