// Run before page.js in a development build of the page: its query may carry scripts, the bot
// and setting overrides.
Module.icestandDevelopment = true;
