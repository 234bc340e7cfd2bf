// The program keeps its text in the 8-bit ANSI code page (Windows-1252); the host speaks
// UTF-8. Every service that takes or gives a host name or host text crosses here, and only
// here: the DOS services, the directory lists, the files, the environment, program starts,
// dropped files and the clipboard (titles, typed text and drawing use the characters too).
//
// Host names that the program's code page cannot hold keep a short alias: the first few
// ASCII letters and digits of the name, a tilde, eight hexadecimal digits of a hash of the
// name's bytes, and the extension when it is plain: "Ωmega.doc" is "mega~4344AB1E.doc".
// An alias depends on the name alone, never on what else the directory holds, so a name
// shown (in a list, the caption, a drop or the clipboard) can be typed back at any time and
// finds the same host file; the DOS layer resolves it.
#ifndef VINTO_PLATFORM_CODEPAGE_H
#define VINTO_PLATFORM_CODEPAGE_H

#include <cstdint>
#include <string>

namespace codepage {

// ---- Characters ----------------------------------------------------------------------
// Every ANSI character has a UTF-8 form; the five holes of the code page (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) pass as the C1 controls of the same number.
std::string AnsiToUtf8(const std::string& ansi);

// Typed text: characters the code page lacks, and malformed bytes, are left out, never
// typed as '?' (a wildcard). Names go through AnsiName and AnsiPath.
std::string Utf8ToAnsi(const std::string& utf8);

// The code page's own letters lower-cased: "É" to "é", "Š" to "š", "Ÿ" to "ÿ".
unsigned char LowerAnsi(unsigned char c);

bool IsValidUtf8(const std::string& text);

// The length in bytes of the character at text[at]: a well-formed UTF-8 sequence, or a
// single stray byte.
size_t CharacterLength(const std::string& text, size_t at);

// ---- Names ---------------------------------------------------------------------------
// A host name in the form DOS names are compared in: each character of the code page
// lower-cased as LowerAnsi does it, every other character and stray byte as it is.
std::string FoldName(const std::string& hostName);

// A name in capitals, as DOS shows paths: each of the code page's letters in its capital
// (LowerAnsi backwards), every other character and stray byte as it is.
std::string UpperName(const std::string& hostName);

// The alias of a host name (see above); computed for any name.
std::string AliasOf(const std::string& hostName);
// True when the text has the alias's shape: a tilde and eight hexadecimal digits, then
// the end or a dot.
bool LooksLikeAlias(const std::string& name);

// How the DOS layer spells a host name: the name itself, or its alias when it is no valid
// UTF-8 or holds a character a DOS name cannot (a control, \ / : * ? " < > |).
std::string DosName(const std::string& hostName);
// True when a host name goes by its alias in the program: DosName gives the alias, or
// the code page cannot hold the name.
bool NeedsAlias(const std::string& hostName);

// The program's spelling of a name or a DOS path spelt by the DOS layer: the ANSI text,
// each name the code page cannot hold replaced by its alias. The drive ("C:") passes.
std::string AnsiName(const std::string& dosName);
std::string AnsiPath(const std::string& dosPath);

// Host text for the program (the clipboard, the environment): each word (between blanks,
// slashes and backslashes) the code page cannot hold becomes its alias, so that a name
// pasted from the desktop still names its file.
std::string AnsiText(const std::string& hostText);

// A line of a file whose code page is not known (a batch file): kept when it is valid
// UTF-8, else read as the program's code page, in which the program writes its files.
std::string FileLineText(const std::string& line);

// The program's text for the host: always valid UTF-8.
inline std::string HostText(const std::string& ansi) { return AnsiToUtf8(ansi); }

}  // namespace codepage

#endif
