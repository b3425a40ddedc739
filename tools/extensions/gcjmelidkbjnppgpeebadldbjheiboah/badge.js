// Shows a small badge in the corner of the page and marks the document as seen by us.
document.documentElement.dataset.nowPlayingBadge = 'on';
const badge = document.createElement('div');
badge.textContent = '\u266B badge';
badge.style.cssText = 'position:fixed;right:12px;bottom:84px;padding:4px 10px;border-radius:12px;' +
  'background:#ff5470;color:#fff;font:12px system-ui,sans-serif;z-index:10';
// Content scripts usually run after the document is parsed; wait only when it is not.
if (document.body) document.body.appendChild(badge);
else document.addEventListener('DOMContentLoaded', () => document.body.appendChild(badge));
