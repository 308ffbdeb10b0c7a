// What dorvane-diff asks of the system it runs on: the standard streams, whether standard output
// takes colour, the default encoding, the arguments as bytes, and the files it reads. One file
// per system implements it (console_posix.cpp, console_win32.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "diff/unit_scheme.h"

namespace dorvane::cli {

// Puts the standard streams into the state the tool writes in: bytes as they are, no line-end
// translation.
void PrepareStandardStreams();

// Whether standard output is a terminal (on Windows a console).
bool OutputIsTerminal();

// Whether standard output is a terminal that shows colour sequences, making it show them where
// that needs switching on. False when NO_COLOR is set to anything but the empty string.
bool OutputTakesColour();

// Readies standard output for colour that the user asked for, where it can; on a terminal that
// cannot show it the sequences still go out as they are.
void EnableColourOutput();

// The scheme of the texts when no --encoding is given: the locale's character set, or on Windows
// the console's output code page.
UnitScheme DefaultScheme();

// Argument number index (as in argv) as bytes in the scheme's encoding. On Windows the command
// line is UTF-16 and is converted into the scheme's code page: none when the code page cannot
// hold the argument exactly (a character it lacks would become '?' or a look-alike).
// Elsewhere the bytes are argv's.
std::optional<std::string> ArgumentBytes(char** argv, int index, const UnitScheme& scheme);

// Makes a console show the output as UTF-8 for the rest of the run (on Windows its output code
// page, given back at exit); nothing elsewhere.
void UseUtf8Output();

// Opens the file that argument number index names, for reading bytes; null with errno set when
// it cannot.
std::FILE* OpenArgumentFile(char** argv, int index);

// Standard input, made to give bytes as they are (no line-end translation); null with errno set
// when there is none.
std::FILE* OpenStandardInput();

// The size of an open regular file; none for a pipe, a terminal, a device and the like, whose
// length is only known once it has been read.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file);

}  // namespace dorvane::cli
