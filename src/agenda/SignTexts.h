#pragma once

class Database;

// The twelve sign texts that ship with the installation. A new main book
// gets them from its content script; a book made before they shipped gets
// the same rows once, while its table astros is still empty.
namespace SignTexts {
// True when the table was empty and now holds the texts.
bool giveToOlderBook(Database& db);
}
