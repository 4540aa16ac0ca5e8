// The loading screen in the HTML speaks the language the game will pick (Russian on Russian,
// Belarusian and Ukrainian devices), chosen before the first paint so it never switches on
// screen; once started, the page takes the language from the game itself.
document.documentElement.lang = /^(ru|be|uk)/i.test(navigator.language || '') ? 'ru' : 'en';
