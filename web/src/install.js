// Installing the page as an app: the service worker (public/sw.js) that keeps the game's files
// for playing offline, the manifest in the game's language, and the way back from a start that
// failed on a damaged copy of the game's files.

// Registered once the page has loaded, so it never competes with the game's own start.
export function registerWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = () =>
    navigator.serviceWorker
      .register('./sw.js', { scope: './' })
      .catch((e) => console.warn(`Offline play is not available: ${e?.message ?? e}`));
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}

// The home screen shows the app's name in the game's language. Both manifests share one id, so
// they describe the same app.
export function useManifestLanguage(ru) {
  const link = document.querySelector('link[rel="manifest"]');
  if (link) link.href = ru ? 'manifest.ru.json' : 'manifest.json';
}

// sessionStorage: this tab has asked the worker for the game's files again, and reloaded.
const REFETCHED_KEY = 'twohouses.refetched';
const REFETCH_WAIT_MS = 30_000;

// The game's files failed to load or compile. When the worker served them, its copies are
// dropped and fetched again and the page starts over on them, once per tab: true when that is
// under way (the page reloads), false when the failure is to be shown (no worker, or the files
// were fetched again already and still fail).
export async function refetchFiles() {
  const worker = navigator.serviceWorker?.controller;
  if (!worker) return false;
  try {
    if (sessionStorage.getItem(REFETCHED_KEY)) return false;
    sessionStorage.setItem(REFETCHED_KEY, '1');
  } catch {
    return false; // without a mark that survives the reload, a damaged file could reload for ever
  }
  const answer = new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (ev) => resolve(ev.data);
    worker.postMessage({ type: 'refetch' }, [channel.port2]);
    setTimeout(() => resolve(null), REFETCH_WAIT_MS);
  });
  const got = await answer;
  console.warn(
    `The game's files were fetched again (${got?.kept ? 'kept for offline play' : "not kept: they are not this build's"})`,
  );
  location.reload();
  return true;
}

// The game started: a later failure in this tab may ask for the files again.
export function startedOnFiles() {
  try {
    sessionStorage.removeItem(REFETCHED_KEY);
  } catch {
    /* nothing was marked */
  }
}
