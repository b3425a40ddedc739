'use strict';
// A small music player: generated tracks, Media Session state kept true to the audio element.

class IconButton extends HTMLElement {
  connectedCallback() {
    this.setAttribute('role', 'button');
    this.tabIndex = 0;
    this.addEventListener('keydown', e => {
      if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); this.click(); }
    });
  }
}
customElements.define('yt-icon-button', IconButton);

const TRACKS = [
  { title: 'Morning Loop', artist: 'Sine Ensemble', notes: [262, 330, 392, 523] },
  { title: 'Blue Hour', artist: 'The Square Waves', notes: [220, 277, 330, 440] },
  { title: 'Night Drive', artist: 'Low Pass', notes: [196, 247, 294, 392] },
  { title: 'Last Train', artist: 'Sine Ensemble', notes: [175, 220, 262, 349] },
];
const VIEWS = {
  '/': { title: 'Listen now', text: 'Fresh picks for you', tracks: [0, 1, 2, 3] },
  '/explore': { title: 'Explore', text: 'New releases and moods', tracks: [2, 3] },
  '/library': { title: 'Your library', text: 'Songs you saved', tracks: [1, 0] },
};
const SECONDS = 30, RATE = 8000;

// A 16-bit mono WAV of an arpeggio, built once per track.
function renderTrack(track) {
  const samples = SECONDS * RATE, data = new DataView(new ArrayBuffer(44 + samples * 2));
  const text = (at, s) => [...s].forEach((c, i) => data.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF'); data.setUint32(4, 36 + samples * 2, true); text(8, 'WAVEfmt ');
  data.setUint32(16, 16, true); data.setUint16(20, 1, true); data.setUint16(22, 1, true);
  data.setUint32(24, RATE, true); data.setUint32(28, RATE * 2, true); data.setUint16(32, 2, true);
  data.setUint16(34, 16, true); text(36, 'data'); data.setUint32(40, samples * 2, true);
  const noteLength = RATE / 4;
  for (let i = 0; i < samples; i++) {
    const note = track.notes[Math.floor(i / noteLength) % track.notes.length];
    const inNote = (i % noteLength) / noteLength;
    const envelope = Math.min(1, inNote * 20) * (1 - inNote);
    const value = Math.sin(2 * Math.PI * note * i / RATE) * envelope * 0.3;
    data.setInt16(44 + i * 2, value * 32767, true);
  }
  return URL.createObjectURL(new Blob([data], { type: 'audio/wav' }));
}

const audio = document.getElementById('audio');
const playButton = document.getElementById('play-pause-button');
let current = -1;

function setPlaybackState(state) {
  navigator.mediaSession.playbackState = state;
  document.body.classList.toggle('playing', state === 'playing');
  playButton.title = state === 'playing' ? 'Pause' : 'Play';
  playButton.querySelector('path').setAttribute('d', state === 'playing' ? 'M7 5h4v14H7zM13 5h4v14h-4z' : 'M8 5v14l11-7z');
}

function load(index) {
  current = (index + TRACKS.length) % TRACKS.length;
  const track = TRACKS[current];
  track.url = track.url || renderTrack(track);
  audio.src = track.url;
  document.getElementById('track-title').textContent = track.title;
  document.getElementById('track-artist').textContent = track.artist;
  navigator.mediaSession.metadata = new MediaMetadata({ title: track.title, artist: track.artist });
  document.querySelectorAll('#tracks li').forEach(li => li.classList.toggle('current', +li.dataset.track === current));
}

// A play that a later pause or track change cut short is not a failure: the player's state is
// what came after it.
function start() {
  audio.play().catch(e => { if (e.name !== 'AbortError') setPlaybackState('paused'); });
}
function play(index) { load(index); start(); }
function toggle() {
  if (current < 0) play(0);
  else if (audio.paused) start();
  else audio.pause();
}

audio.addEventListener('playing', () => setPlaybackState('playing'));
audio.addEventListener('pause', () => setPlaybackState('paused'));
audio.addEventListener('ended', () => play(current + 1));
audio.addEventListener('timeupdate', () => {
  const s = Math.floor(audio.currentTime);
  document.getElementById('time').textContent = `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
});
playButton.addEventListener('click', toggle);
document.querySelector('yt-icon-button[title="Previous"]').addEventListener('click', () => play(current - 1));
document.querySelector('yt-icon-button[title="Next"]').addEventListener('click', () => play(current + 1));
navigator.mediaSession.setActionHandler('play', toggle);
navigator.mediaSession.setActionHandler('pause', toggle);
navigator.mediaSession.setActionHandler('previoustrack', () => play(current - 1));
navigator.mediaSession.setActionHandler('nexttrack', () => play(current + 1));

function showView(path) {
  const view = VIEWS[path] || VIEWS['/'];
  document.getElementById('view-title').textContent = view.title;
  document.getElementById('view-text').textContent = view.text;
  const list = document.getElementById('tracks');
  list.replaceChildren(...view.tracks.map(i => {
    const li = document.createElement('li');
    li.dataset.track = i;
    li.innerHTML = `<span>${TRACKS[i].title}</span><span class="muted">${TRACKS[i].artist} · 0:${SECONDS}</span>`;
    li.classList.toggle('current', i === current);
    li.addEventListener('click', () => play(i));
    return li;
  }));
  document.querySelectorAll('nav a').forEach(a => a.classList.toggle('active', a.getAttribute('href') === path));
  document.title = view === VIEWS['/'] ? 'Demo Music' : `${view.title} - Demo Music`;
}

document.querySelectorAll('nav a').forEach(a => a.addEventListener('click', e => {
  e.preventDefault();
  history.pushState(null, '', a.getAttribute('href'));
  showView(a.getAttribute('href'));
}));
window.addEventListener('popstate', () => showView(location.pathname));
showView(location.pathname.replace(/\/+$/, '') || '/');
