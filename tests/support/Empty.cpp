// Keeps the test support library buildable until shared helpers arrive.
