// The game's sound on Web Audio. The synthesiser's clips arrive once each as 16-bit mono samples
// and become audio buffers; voices play them by the engine's source ids. Browsers keep sound
// off until the player first touches the page: the context starts then, and effects asked for
// before that are dropped (they would all sound at once), while music waits and starts.
export class Sound {
  constructor() {
    this.ctx = null;
    this.out = null;
    this.clips = [];
    this.voices = new Map();
    this.master = 0.8;
    this.music = 0.7;
    this.muted = false;
    this.hostMuted = false; // a portal's own mute button
    this.unlocked = false;
    this.hidden = false;
  }

  context() {
    if (this.ctx) return this.ctx;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      this.ctx = new Context({ latencyHint: "interactive" });
    } catch (why) {
      console.warn("goingup: no sound in this browser:", why);
      return null;
    }
    this.out = this.ctx.createGain();
    this.out.connect(this.ctx.destination);
    this.applyVolume();
    return this.ctx;
  }

  configure(master, music, mute) {
    this.master = master;
    this.music = music;
    this.muted = mute;
    this.applyVolume();
  }

  setHostMuted(on) {
    this.hostMuted = on;
    this.applyVolume();
  }

  applyVolume() {
    if (this.out) this.out.gain.value = this.muted || this.hostMuted ? 0 : this.master;
  }

  // Called inside every press and release: where a browser allows sound to start.
  unlock() {
    const ctx = this.context();
    if (!ctx || this.hidden) return;
    if (ctx.state !== "running") ctx.resume().catch(() => {});
    this.unlocked = true;
  }

  upload(samples, rate, loopStart, loopEnd, isMusic) {
    const id = this.clips.length;
    const ctx = this.context();
    let buffer = null;
    if (ctx && samples.length > 0) {
      buffer = ctx.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
    }
    const loops = loopEnd > loopStart;
    this.clips.push({
      buffer,
      isMusic,
      loopStart: loops ? loopStart / rate : 0,
      loopEnd: loops ? loopEnd / rate : 0,
    });
    return id;
  }

  play(voice, clipId, loop, volume) {
    this.stop(voice);
    const clip = this.clips[clipId];
    if (!clip || !clip.buffer || !this.ctx) return;
    if (!loop && !this.unlocked) return;
    this.voices.set(voice, { clip, loop, volume, offset: 0, node: null, startedAt: 0, paused: false });
    this.start(voice, 0);
  }

  start(voice, offset) {
    const v = this.voices.get(voice);
    const ctx = this.ctx;
    const node = ctx.createBufferSource();
    node.buffer = v.clip.buffer;
    node.loop = v.loop;
    if (v.loop && v.clip.loopEnd > v.clip.loopStart) {
      node.loopStart = v.clip.loopStart;
      node.loopEnd = v.clip.loopEnd;
    }
    const gain = ctx.createGain();
    gain.gain.value = v.volume * (v.clip.isMusic ? this.music : 1);
    node.connect(gain).connect(this.out);
    node.onended = () => {
      if (this.voices.get(voice) === v && v.node === node && !v.paused) this.voices.delete(voice);
    };
    node.start(0, offset);
    v.node = node;
    v.offset = offset;
    v.startedAt = ctx.currentTime;
    v.paused = false;
  }

  // Where a voice is in its clip now, in seconds, with loops folded back into the loop.
  position(v) {
    let at = v.offset + (this.ctx.currentTime - v.startedAt);
    const length = v.clip.buffer.duration;
    if (!v.loop) return Math.min(at, length);
    const start = v.clip.loopEnd > v.clip.loopStart ? v.clip.loopStart : 0;
    const end = v.clip.loopEnd > v.clip.loopStart ? v.clip.loopEnd : length;
    if (at >= end && end > start) at = start + ((at - start) % (end - start));
    return at;
  }

  halt(v) {
    if (!v.node) return;
    v.node.onended = null;
    try {
      v.node.stop();
    } catch {
      // Already ended.
    }
    v.node.disconnect();
    v.node = null;
  }

  pause(voice) {
    const v = this.voices.get(voice);
    if (!v || v.paused) return;
    v.offset = this.position(v);
    v.paused = true;
    this.halt(v);
  }

  resume(voice) {
    const v = this.voices.get(voice);
    if (!v || !v.paused) return;
    this.start(voice, v.offset);
  }

  stop(voice) {
    const v = this.voices.get(voice);
    if (!v) return;
    this.halt(v);
    this.voices.delete(voice);
  }

  stopAll() {
    for (const v of this.voices.values()) this.halt(v);
    this.voices.clear();
  }

  // The page hid: everything falls silent at once and the clocks of the voices stop with it.
  pageHidden() {
    this.hidden = true;
    if (this.ctx && this.ctx.state === "running") this.ctx.suspend().catch(() => {});
  }

  pageShown() {
    this.hidden = false;
    if (this.ctx && this.unlocked) this.ctx.resume().catch(() => {});
  }

  state() {
    return {
      context: this.ctx ? this.ctx.state : "none",
      unlocked: this.unlocked,
      voices: this.voices.size,
      music: [...this.voices.values()].filter((v) => v.clip.isMusic).length,
    };
  }
}
