// The bridges from the game out to the page: each calls a hook the page handed to the module
// factory (web/src/main.js) and never lets a JavaScript exception cross back into the game.
#include <emscripten/em_js.h>

#include "hosts/web/bridges.hpp"

// clang-format off
// The page owns its storage: it hands these hooks to the module factory (see web/src/main.js),
// so it can keep one writer across tabs and report what the browser refused.
EM_JS(int, th_js_save, (const char* text, int length), {
    const write = Module['thWriteSave'];
    if (!write) return 0;
    try { return write(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

// Keeps the save the page handed to th_init, exactly as it was read, under a key of its own
// (never over an earlier one). Returns 0 when it could not be kept, so it must not be overwritten.
EM_JS(int, th_js_keep_damaged, (), {
    const keep = Module['thKeepDamaged'];
    try { return keep && keep() ? 1 : 0; } catch (e) { return 0; }
});

// The save could not be read at start: asks the page to read it again. Returns -1 while it still
// cannot, else the length in UTF-8 bytes of what it read ('' when there is no save), which
// th_js_retried_copy then copies (the page keeps it for thKeepDamaged too).
EM_JS(int, th_js_retry_read, (), {
    const retry = Module['thRetryRead'];
    try {
        const text = retry ? retry() : null;
        if (typeof text !== 'string') return -1;
        Module['thRetriedText'] = text;
        return lengthBytesUTF8(text);
    } catch (e) { return -1; }
});

EM_JS(void, th_js_retried_copy, (char* out, int capacity), {
    try { stringToUTF8(Module['thRetriedText'] ?? "", out, capacity); } catch (e) { HEAPU8[out] = 0; }
    delete Module['thRetriedText'];
});

EM_JS(void, th_js_notice, (const char* text), {
    const notice = Module['thNotice'];
    try { if (notice) notice(UTF8ToString(text)); } catch (e) {}
});

// The page decides whether this device can vibrate (web/src/haptics.js); nothing comes back.
EM_JS(void, th_js_vibrate, (), {
    const vibrate = Module['thVibrate'];
    try { if (vibrate) vibrate(); } catch (e) {}
});

// A new tab that cannot reach back to the game (no opener, no referrer); only https addresses,
// checked again here, because an address such as javascript: would run code instead of a page.
EM_JS(void, th_js_open, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        if (u.protocol !== 'https:') return;
        // In a worker (web/src/gameSide.js) the page opens it.
        const open = Module['thOpen'];
        if (open) open(u.href);
        else window.open(u.href, '_blank', 'noopener,noreferrer');
    } catch (e) {}
});
// Progress texts: the page moves them to the clipboard, a file and back (web/src/transfer.js).
// thCopy(text) -> bool starts a copy whose outcome the page reports with SaveCopyDone.
EM_JS(int, th_js_copy, (const char* text, int length), {
    const copy = Module['thCopy'];
    try { return copy && copy(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

EM_JS(int, th_js_download, (const char* name, const char* text, int length), {
    const download = Module['thDownload'];
    try { return download && download(UTF8ToString(name), new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

// The text the player gave, in two calls: its length in UTF-8 bytes, then the bytes.
EM_JS(int, th_js_given_length, (), {
    const given = Module['thGiven'];
    try { return given ? lengthBytesUTF8(String(given())) : 0; } catch (e) { return 0; }
});

EM_JS(void, th_js_given_copy, (char* out, int capacity), {
    const given = Module['thGiven'];
    try { stringToUTF8(given ? String(given()) : "", out, capacity); } catch (e) { HEAPU8[out] = 0; }
});

EM_JS(void, th_js_choose_file, (), {
    const choose = Module['thChooseFile'];
    try { if (choose) choose(); } catch (e) {}
});

EM_JS(int, th_js_keep_aside, (const char* text, int length), {
    const keep = Module['thKeepAside'];
    try { return keep && keep(new TextDecoder().decode(HEAPU8.subarray(text, text + length))) ? 1 : 0; }
    catch (e) { return 0; }
});

EM_JS(void, th_js_restart, (), {
    const restart = Module['thRestart'];
    try { if (restart) restart(); } catch (e) {}
});

// The web's ad network (web/src/adnet.js): the page passes thAdCommand only when the build was
// given a publisher; the game then asks it, and the network's answers come back by th_ad_event.
EM_JS(int, th_js_ad_configured, (), { return Module['thAdCommand'] ? 1 : 0; });

EM_JS(void, th_js_ad_command, (int kind, int id, const char* type, int typeLength, const char* name, int nameLength, int on, int personalised), {
    const command = Module['thAdCommand'];
    const op = ['start', 'sound', 'personalised', 'break', 'show'][kind];
    try { command({op, id, type: UTF8ToString(type, typeLength), name: UTF8ToString(name, nameLength), on: !!on, personalised: !!personalised}); } catch (e) {}
});
// clang-format on
