// Installing the page as an app: the service worker (public/sw.js) that keeps the game's files
// for playing offline, and the manifest in the game's language.

// Registered once the page has loaded, so it never competes with the game's own start.
export function registerWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = () =>
    navigator.serviceWorker.register('./sw.js', { scope: './' }).catch((e) => console.warn(`Offline play is not available: ${e?.message ?? e}`));
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}

// The home screen shows the app's name in the game's language. Both manifests share one id, so
// they describe the same app.
export function useManifestLanguage(ru) {
  const link = document.querySelector('link[rel="manifest"]');
  if (link) link.href = ru ? 'manifest.ru.json' : 'manifest.json';
}
