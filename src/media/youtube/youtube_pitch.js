// Shipped with the program and added to every frame of the player page: setPitch(n) shifts the sound of
// the frame's media elements by n semitones, tempo unchanged. The top frame passes n on to its subframes,
// which pass it on to theirs. Nothing is touched until setPitch is called.
(function () {
  'use strict';
  if (window.setPitch) return;

  // Two read taps on a delay line, half a window apart, swept at the rate the ratio asks and faded in and
  // out with sin^2 windows that always sum to one.
  const processorSource = `
    class ZvPitchShifter extends AudioWorkletProcessor {
      static get parameterDescriptors() { return [{ name: 'semitones', defaultValue: 0 }]; }
      constructor() {
        super();
        this.size = 2048;
        this.buffers = [];
        this.write = 0;
        this.phase = 0;
      }
      process(inputs, outputs, parameters) {
        const input = inputs[0], output = outputs[0];
        const ratio = Math.pow(2, parameters.semitones[0] / 12);
        const n = this.size, len = n * 2;
        for (let c = 0; c < output.length; ++c) if (!this.buffers[c]) this.buffers[c] = new Float32Array(len);
        const frames = output.length ? output[0].length : 0;
        let write = this.write, phase = this.phase;
        for (let i = 0; i < frames; ++i) {
          for (let c = 0; c < output.length; ++c) {
            const buf = this.buffers[c];
            const src = input[c] || input[0];
            buf[write] = src ? src[i] : 0;
            let sum = 0;
            for (let tap = 0; tap < 2; ++tap) {
              let f = phase + tap * 0.5;
              f -= Math.floor(f);
              const delay = f * n;
              let pos = write - delay;
              while (pos < 0) pos += len;
              const i0 = Math.floor(pos), i1 = (i0 + 1) % len, frac = pos - i0;
              const s = buf[i0] * (1 - frac) + buf[i1] * frac;
              const w = Math.sin(Math.PI * f);
              sum += s * w * w;
            }
            output[c][i] = ratio === 1 ? buf[write] : sum;
          }
          write = (write + 1) % len;
          phase += (1 - ratio) / n;
          phase -= Math.floor(phase);
        }
        this.write = write;
        this.phase = phase;
        return true;
      }
    }
    registerProcessor('zv-pitch-shifter', ZvPitchShifter);`;

  let moduleUrl = null;
  function moduleAddress() {
    if (!moduleUrl) moduleUrl = URL.createObjectURL(new Blob([processorSource], { type: 'application/javascript' }));
    return moduleUrl;
  }

  // A shifter node in any audio context (a page's or an offline one).
  async function makePitchShifter(context, semitones) {
    await context.audioWorklet.addModule(moduleAddress());
    const node = new AudioWorkletNode(context, 'zv-pitch-shifter', { outputChannelCount: [2] });
    node.parameters.get('semitones').value = semitones;
    return node;
  }
  window.zvMakePitchShifter = makePitchShifter;

  let semitones = 0;
  let context = null;
  const routed = new WeakMap();

  async function route(media) {
    if (routed.has(media)) {
      routed.get(media).parameters.get('semitones').value = semitones;
      return;
    }
    if (!context) context = new AudioContext();
    const source = context.createMediaElementSource(media);
    const node = await makePitchShifter(context, semitones);
    source.connect(node).connect(context.destination);
    routed.set(media, node);
  }

  function apply() {
    document.querySelectorAll('video, audio').forEach((m) => route(m).catch(() => {}));
    if (context && context.state === 'suspended') context.resume();
  }

  function passOn(n) {
    for (let i = 0; i < window.frames.length; ++i) {
      try { window.frames[i].postMessage({ zvPitch: n }, '*'); } catch (e) { /* a closed frame */ }
    }
  }

  window.setPitch = function (n) {
    semitones = Number(n) | 0;
    window.zvPitch = semitones;
    apply();
    passOn(semitones);
  };

  window.addEventListener('message', (event) => {
    if (event.data && typeof event.data.zvPitch === 'number' && event.source === window.parent) window.setPitch(event.data.zvPitch);
  });
})();
