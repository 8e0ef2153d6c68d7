// Keeps the desktop backend library non-empty.
