// The game's calls out to the page (bridges.cpp defines them as JavaScript): saves, notices,
// haptics, links, progress texts and the web's ad network. Each returns 0 (or nothing) when the page has no such hook.
#pragma once

#include <emscripten/em_macros.h>

extern "C" {
int th_js_save(const char* text, int length) EM_IMPORT(th_js_save);
int th_js_keep_damaged() EM_IMPORT(th_js_keep_damaged);
int th_js_retry_read() EM_IMPORT(th_js_retry_read);
void th_js_retried_copy(char* out, int capacity) EM_IMPORT(th_js_retried_copy);
void th_js_notice(const char* text) EM_IMPORT(th_js_notice);
void th_js_vibrate() EM_IMPORT(th_js_vibrate);
void th_js_open(const char* url) EM_IMPORT(th_js_open);
int th_js_copy(const char* text, int length) EM_IMPORT(th_js_copy);
int th_js_download(const char* name, const char* text, int length) EM_IMPORT(th_js_download);
int th_js_given_length() EM_IMPORT(th_js_given_length);
void th_js_given_copy(char* out, int capacity) EM_IMPORT(th_js_given_copy);
void th_js_choose_file() EM_IMPORT(th_js_choose_file);
int th_js_keep_aside(const char* text, int length) EM_IMPORT(th_js_keep_aside);
void th_js_restart() EM_IMPORT(th_js_restart);
int th_js_ad_configured() EM_IMPORT(th_js_ad_configured);
void th_js_ad_command(int kind, int id, const char* type, int typeLength, const char* name, int nameLength, int on,
                      int personalised) EM_IMPORT(th_js_ad_command);
}
