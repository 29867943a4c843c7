/*
 * Checks a requested encoding name against a fixed list and records it in the shared
 * olvexModeEncoding. When a verdict is delivered, that value is copied into the verdict request,
 * and the XML form puts it in its declaration. The call therefore has to come before the verdict
 * it should affect, and a later successful call replaces the earlier choice. The name is a label
 * only: building the XML text does not convert the message to that encoding, so the caller must
 * pick the one its messages are really written in.
 */
#pragma once
// The encoding named in the XML result file's declaration.

#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"

__QUORLAX_RARE_CODE_BEGIN

/// Chooses the encoding the XML result form declares, from a fixed list.
inline void setOlvexModeEncoding(std::string encoding) {
    // Entries must be in lower case, because the argument is folded to lower case and then
    // compared exactly; an entry with a capital letter could never match. Order does not affect
    // the result. Aliases are not resolved: "windows-1251" is accepted while "cp1251" is not, and
    // "utf-8" is accepted while "utf8" is not. The XML form writes the chosen name between quotes
    // without escaping it, so a new entry must not contain a quote or a markup character.
    static const char* const ENCODINGS[] = {"ascii",
                                            "utf-7",
                                            "utf-8",
                                            "utf-16",
                                            "utf-16le",
                                            "utf-16be",
                                            "utf-32",
                                            "utf-32le",
                                            "utf-32be",
                                            "iso-8859-1",
                                            "iso-8859-2",
                                            "iso-8859-3",
                                            "iso-8859-4",
                                            "iso-8859-5",
                                            "iso-8859-6",
                                            "iso-8859-7",
                                            "iso-8859-8",
                                            "iso-8859-9",
                                            "iso-8859-10",
                                            "iso-8859-11",
                                            "iso-8859-13",
                                            "iso-8859-14",
                                            "iso-8859-15",
                                            "iso-8859-16",
                                            "windows-1250",
                                            "windows-1251",
                                            "windows-1252",
                                            "windows-1253",
                                            "windows-1254",
                                            "windows-1255",
                                            "windows-1256",
                                            "windows-1257",
                                            "windows-1258",
                                            "gb2312",
                                            "gbk",
                                            "gb18030",
                                            "big5",
                                            "shift-jis",
                                            "euc-jp",
                                            "euc-kr",
                                            "euc-cn",
                                            "euc-tw",
                                            "koi8-r",
                                            "koi8-u",
                                            "tis-620",
                                            "ibm437",
                                            "ibm850",
                                            "ibm852",
                                            "ibm855",
                                            "ibm857",
                                            "ibm860",
                                            "ibm861",
                                            "ibm862",
                                            "ibm863",
                                            "ibm865",
                                            "ibm866",
                                            "ibm869",
                                            "macroman",
                                            "maccentraleurope",
                                            "maciceland",
                                            "maccroatian",
                                            "macromania",
                                            "maccyrillic",
                                            "macukraine",
                                            "macgreek",
                                            "macturkish",
                                            "machebrew",
                                            "macarabic",
                                            "macthai",
                                            "hz-gb-2312",
                                            "iso-2022-jp",
                                            "iso-2022-kr",
                                            "iso-2022-cn",
                                            "armscii-8",
                                            "tscii",
                                            "iscii",
                                            "viscii",
                                            "geostd8",
                                            "cp949",
                                            "cp874",
                                            "cp1006",
                                            "cp775",
                                            "cp858",
                                            "cp737",
                                            "cp853",
                                            "cp856",
                                            "cp922",
                                            "cp1046",
                                            "cp1125",
                                            "cp1131",
                                            "ptcp154",
                                            "koi8-t",
                                            "koi8-ru",
                                            "mulelao-1",
                                            "cp1133",
                                            "iso-ir-166",
                                            "tcvn",
                                            "iso-ir-14",
                                            "iso-ir-87",
                                            "iso-ir-159"};
    // Folds the by-value copy, so the caller's string keeps its case. For example, 'W' (87)
    // becomes 87 - 65 + 97 = 119, 'w', and "Windows-1251" turns into "windows-1251". Digits,
    // hyphens and bytes outside A to Z stay as they are, whatever the locale. Blanks are not
    // trimmed, so " utf-8" will find no match.
    for (char& c : encoding)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The comparison covers the whole string, so a prefix such as "utf-" or an empty argument
    // matches nothing and falls through to the failure below.
    for (const char* name : ENCODINGS)
        if (encoding == name) {
            // Stores the folded spelling, so "UTF-8" is declared as "utf-8". Nothing is written
            // here; the value waits in the process state until a delivery reads it.
            olvexModeEncoding = encoding;
            return;
        }
    // Reached only when no entry matched. The shared value has not been touched, so if this
    // failure itself goes to an XML result file, the declaration carries the encoding that was set
    // before the call. The quit goes through ouf and ends the process, so a caller never continues
    // with a rejected name.
    quit(ResultFail, "Unexpected encoding for setOlvexModeEncoding(encoding)");
}

__QUORLAX_RARE_CODE_END
