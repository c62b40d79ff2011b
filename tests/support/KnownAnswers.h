// Known-answer files: tests/vectors/<hash name>.txt, one case per line:
//   <input><TAB><digest in hexadecimal>
// where <input> is one of
//   text:<characters>            the UTF-8 bytes of the characters (\t, \n, \\ escapes)
//   hex:<digits>                 the bytes written in hexadecimal
//   repeat:<count>:<characters>  the characters repeated count times
//   generated:<length>:<seed>    TestBytes(length, seed)
// Lines starting with # are comments.
#pragma once

#include "platform/DynArray.h"

#include <string>
#include <vector>

struct KnownAnswer {
    std::string hashName;
    int32_t line = 0;
    std::string inputText;
    TBytes input;
    std::string digest; // lower case
};

std::vector<std::string> KnownAnswerFiles();
std::vector<KnownAnswer> ReadKnownAnswers(const std::string& hashName);
TBytes DecodeKnownAnswerInput(const std::string& inputText);
