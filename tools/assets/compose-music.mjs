// Composes the game's music tracks as Standard MIDI Files: each track is a seeded piece in
// a few sections over a chord loop (drums, bass, chords, a lead motif that varies), so the
// same seed always writes the same bytes. FluidSynth renders them with a General MIDI
// soundfont (tools/assets/make-sounds.sh).
//
//   node compose-music.mjs OUT_DIR      writes track_1.mid ... track_4.mid
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

const PPQ = 480;

/** A small seeded generator (LCG), so composition never depends on the platform. */
class Draws {
  constructor(seed) { this.state = seed >>> 0; }
  next() {
    this.state = (Math.imul(this.state, 1664525) + 1013904223) >>> 0;
    return this.state / 4294967296;
  }
  pick(list) { return list[Math.floor(this.next() * list.length)]; }
}

const SCALES = {
  major: [0, 2, 4, 5, 7, 9, 11],
  minor: [0, 2, 3, 5, 7, 8, 10],
  dorian: [0, 2, 3, 5, 7, 9, 10],
};

// Each piece: tempo, key, scale, chord loop (scale degrees), General MIDI programs.
const PIECES = [
  { name: 'track_1', seed: 11, bpm: 132, root: 62, scale: 'major', loop: [0, 4, 5, 3],
    lead: 80, chords: 4, bass: 38, pad: 89, bars: 40 },
  { name: 'track_2', seed: 23, bpm: 140, root: 57, scale: 'minor', loop: [0, 5, 2, 6],
    lead: 29, chords: 30, bass: 33, pad: 48, bars: 40 },
  { name: 'track_3', seed: 37, bpm: 120, root: 55, scale: 'minor', loop: [0, 3, 5, 4],
    lead: 61, chords: 48, bass: 43, pad: 60, bars: 36 },
  { name: 'track_4', seed: 41, bpm: 126, root: 60, scale: 'dorian', loop: [0, 3, 0, 4],
    lead: 62, chords: 7, bass: 36, pad: 50, bars: 36 },
];

function vlq(n) {
  const bytes = [n & 0x7f];
  while ((n >>= 7) > 0) bytes.unshift((n & 0x7f) | 0x80);
  return bytes;
}

/** A MIDI track of absolute-time events, written as delta times. */
class Track {
  constructor() { this.events = []; }
  add(tick, bytes, order = 1) { this.events.push({ tick, bytes, order }); }
  note(channel, tick, length, key, velocity) {
    this.add(tick, [0x90 | channel, key, velocity], 1);
    this.add(tick + length, [0x80 | channel, key, 0], 0);
  }
  bytes() {
    const sorted = this.events
      .map((e, i) => ({ ...e, i }))
      .sort((a, b) => a.tick - b.tick || a.order - b.order || a.i - b.i);
    const out = [];
    let last = 0;
    for (const e of sorted) {
      out.push(...vlq(e.tick - last), ...e.bytes);
      last = e.tick;
    }
    out.push(0, 0xff, 0x2f, 0);
    return [0x4d, 0x54, 0x72, 0x6b, ...u32(out.length), ...out];
  }
}

function u32(n) { return [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255]; }
function u16(n) { return [(n >>> 8) & 255, n & 255]; }

function degreeToKey(piece, degree, octave = 0) {
  const scale = SCALES[piece.scale];
  const d = ((degree % 7) + 7) % 7;
  const up = Math.floor(degree / 7);
  return piece.root + scale[d] + 12 * (up + octave);
}

function triad(piece, degree) {
  return [0, 2, 4].map((step) => degreeToKey(piece, degree + step));
}

function compose(piece) {
  const draws = new Draws(piece.seed);
  const bar = PPQ * 4;
  const eighth = PPQ / 2;
  const tempo = Math.round(60000000 / piece.bpm);

  const conductor = new Track();
  conductor.add(0, [0xff, 0x51, 0x03, (tempo >> 16) & 255, (tempo >> 8) & 255, tempo & 255]);
  conductor.add(0, [0xff, 0x58, 0x04, 4, 2, 24, 8]);

  const lead = new Track();
  const chords = new Track();
  const bass = new Track();
  const pad = new Track();
  const drums = new Track();
  for (const [track, channel, program, volume] of [
    [lead, 0, piece.lead, 92], [chords, 1, piece.chords, 80], [bass, 2, piece.bass, 100],
    [pad, 3, piece.pad, 70]]) {
    track.add(0, [0xc0 | channel, program]);
    track.add(0, [0xb0 | channel, 7, volume]);
    track.add(0, [0xb0 | channel, 91, 40]);
  }
  drums.add(0, [0xb9, 7, 100]);

  // A two-bar motif of (eighth offset, length in eighths, scale step over the chord root).
  const motif = [];
  for (let at = 0; at < 16;) {
    const length = draws.pick([1, 1, 2, 2, 3, 4]);
    if (draws.next() < 0.8) motif.push({ at, length, step: draws.pick([0, 2, 4, 2, 7, 5, 4]) });
    at += length;
  }
  // Sections: intro (drums and bass), A, B (motif moved and answered), A, breakdown, A, end.
  const sections = [];
  for (let b = 0; b < piece.bars; ++b) {
    const part = b < 4 ? 'intro' : b >= piece.bars - 2 ? 'end' : ['A', 'A', 'B', 'A', 'break', 'A'][
      Math.floor((b - 4) / 6) % 6];
    sections.push(part);
  }

  for (let b = 0; b < piece.bars; ++b) {
    const start = b * bar;
    const part = sections[b];
    const degree = piece.loop[b % piece.loop.length];
    const full = part === 'A' || part === 'B';

    // Drums: kick on the beats, snare on two and four, hats on the eighths, a crash at the
    // top of each section.
    if (part !== 'end' || b === piece.bars - 2) {
      for (let beat = 0; beat < 4; ++beat) {
        const t = start + beat * PPQ;
        if (part !== 'break' || beat === 0) drums.note(9, t, 60, 36, 110);
        if (beat % 2 === 1 && part !== 'break') drums.note(9, t, 60, 38, 96);
        for (let e = 0; e < 2; ++e) {
          if (part !== 'intro' || b >= 2) drums.note(9, t + e * eighth, 40, 42, e === 0 ? 80 : 60);
        }
      }
      if (b === 0 || sections[b - 1] !== part) drums.note(9, start, 240, 49, 100);
      if (b % 4 === 3 && full) {
        for (let s = 0; s < 4; ++s) drums.note(9, start + 3 * PPQ + s * (PPQ / 4), 50, 38, 70 + s * 10);
      }
    } else {
      drums.note(9, start, 480, 49, 110);
      drums.note(9, start, 120, 36, 110);
    }

    // Bass: root eighths with a fifth on the off beats of the second half.
    const bassRoot = degreeToKey(piece, degree, -2);
    for (let e = 0; e < 8; ++e) {
      if (part === 'end' && e > 0) break;
      const key = e % 4 === 3 ? bassRoot + 7 : bassRoot;
      bass.note(2, start + e * eighth, part === 'end' ? bar : eighth - 30, key, e % 2 === 0 ? 104 : 88);
    }

    // Chords: stabs on the off beats in full sections, held in the others; the pad holds.
    const chord = triad(piece, degree);
    if (full) {
      for (const off of [1, 3, 5, 7]) {
        for (const key of chord) chords.note(1, start + off * eighth, eighth - 40, key, 76);
      }
    } else if (part !== 'intro') {
      for (const key of chord) chords.note(1, start, bar - 20, key, 64);
    }
    if (part !== 'intro' || b >= 2) {
      for (const key of chord) pad.note(3, start, bar - 10, key - 12, 58);
    }

    // Lead: the motif over the chord, an answer a third higher in B.
    if (full) {
      const half = (b % 2) * 8;
      const shift = part === 'B' ? 2 : 0;
      for (const n of motif) {
        if (n.at < half || n.at >= half + 8) continue;
        const vary = (b % 4 === 3 && n.at >= half + 4) ? draws.pick([0, 1, -1, 2]) : 0;
        const key = degreeToKey(piece, degree + n.step + shift + vary, 1);
        lead.note(0, start + (n.at - half) * eighth, n.length * eighth - 30, key, 96);
      }
    }
  }

  const tracks = [conductor, lead, chords, bass, pad, drums];
  const header = [0x4d, 0x54, 0x68, 0x64, ...u32(6), ...u16(1), ...u16(tracks.length), ...u16(PPQ)];
  return Buffer.from([...header, ...tracks.flatMap((t) => t.bytes())]);
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node compose-music.mjs OUT_DIR');
  process.exit(2);
}
for (const piece of PIECES) writeFileSync(join(out, `${piece.name}.mid`), compose(piece));
