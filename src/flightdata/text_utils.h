// Small text operations shared by the readers of host data, INI files and the planner's
// input files.
#pragma once

#include <string>

// A byte counts as blank when, read as signed 8-bit, it is 32 or less: control
// characters, the space and every byte from 128 to 255.
bool IsBlankByte(char c);

// text without the leading and trailing bytes that are among blanks (by default the
// space, the tab and the line ends).
std::string TrimmedText(const std::string& text, const char* blanks = " \t\r\n");
// Removes trailing blanks in place; returns text.
char* TrimRight(char* text);
// Removes leading blanks in place, moving the rest (terminator included) to the start.
void TrimLeft(char* text);
// Puts the n-th token (from 1; n <= 1 means the first) of src, split at any run of
// delimiters, into dst; the empty text when there are fewer. dst must hold all of src.
char* GetToken(char* dst, const char* src, const char* delimiters, int n);
// Byte position of the first needle in haystack, or -1; an empty needle is at 0.
int FindText(const char* needle, const char* haystack);
