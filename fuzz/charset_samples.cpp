// Literals whose CP932 bytes are easy to get wrong. check-escapes.sh compiles this file, like
// every rewritten source, once as written and once rewritten, with GCC, and requires the same
// object file; it is not part of any target.
#pragma GCC diagnostic ignored "-Wmultichar"

extern const char* const CHARSET_SAMPLES[];
const char* const CHARSET_SAMPLES[] = {
    "ソ表～−詠む",          // second bytes 0x5C, and the wave dash and minus of code page 932
    "ソ1", "表7", "詠0む",   // a digit after a character: never part of its escape
    "\x41ソ", "\101ソ2",     // an escape of the source before a character
    "ソ\\", "\"表\"",        // escaped backslash and quotes beside a character
    "\u30BD", "\u30BD" "0",  // universal character names in the execution character set
    "\U0000FF5E",
    "①Ⅰ㈱", "纊褜",        // the extensions of code page 932
    "ｱｲｳｴｵ",               // half-width katakana, one byte each
    "、。「」・",
    "a" "ソ" "b",
};
const char SAMPLE_KANA = 'ｱ';
const int SAMPLE_MULTICHAR = 'ソ';
const wchar_t* const SAMPLE_WIDE = L"ソ表";  // wide literals are left to the compiler
const char* const SAMPLE_UTF8 = u8"ソ表";    // and so are UTF-8 ones
