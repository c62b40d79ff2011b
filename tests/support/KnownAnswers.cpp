/*
 * Reads the known-answer files from the QUARIX_TEST_DATA folder and turns each line into a
 * KnownAnswer: the input text, the bytes it decodes to, the lower-case expected digest, and the
 * line number for messages. KnownAnswerFiles lists the hash names that have a file,
 * ReadKnownAnswers parses one file, and DecodeKnownAnswerInput turns one input form into bytes.
 */
#include "KnownAnswers.h"

#include "TestData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            // A backslash before t, n, r or 0 gives tab, newline, carriage return or NUL. Any
            // other escaped character stands for itself, so two backslashes give one. A lone
            // backslash at the very end is kept.
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::vector<std::string> KnownAnswerFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(QUARIX_TEST_DATA)))
        if (entry.path().extension() == ".txt")
            names.push_back(PathToUtf8(entry.path().stem()));
    // Directory iteration order is unspecified, so the list is sorted to give the same order on
    // every run.
    std::sort(names.begin(), names.end());
    return names;
}

TBytes DecodeKnownAnswerInput(const std::string& inputText)
{
    // rfind starting at position 0 can only match at the start, so each test is a prefix check.
    if (inputText.rfind("text:", 0) == 0)
        return BytesOf(Unescape(inputText.substr(5)));
    if (inputText.rfind("hex:", 0) == 0)
        return HexToBytes(inputText.substr(4));
    if (inputText.rfind("repeat:", 0) == 0) {
        // For repeat:3:ab the colon is at index 8, the count text is 3 and the unit is ab, giving
        // ababab.
        const size_t colon = inputText.find(':', 7);
        const int64_t count = std::stoll(inputText.substr(7, colon - 7));
        const std::string unit = Unescape(inputText.substr(colon + 1));
        std::string all;
        all.reserve(static_cast<size_t>(count) * unit.size());
        for (int64_t i = 0; i < count; ++i)
            all += unit;
        return BytesOf(all);
    }
    if (inputText.rfind("generated:", 0) == 0) {
        const size_t colon = inputText.find(':', 10);
        // For generated:16:7 the result is TestBytes(16, 7).
        return TestBytes(std::stoi(inputText.substr(10, colon - 10)),
                         static_cast<uint32_t>(std::stoul(inputText.substr(colon + 1))));
    }
    throw std::invalid_argument("unknown input form: " + inputText);
}

std::vector<KnownAnswer> ReadKnownAnswers(const std::string& hashName)
{
    std::ifstream in(PathFromUtf8(std::string(QUARIX_TEST_DATA) + "/" + hashName + ".txt"));
    if (!in)
        throw std::runtime_error("no known-answer file for " + hashName);
    std::vector<KnownAnswer> answers;
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return that files with Windows line ends leave on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The last tab on the line splits input from digest, so a text: input may itself contain
        // tabs.
        const size_t tab = line.rfind('\t');
        if (tab == std::string::npos)
            throw std::runtime_error(hashName + ".txt line " + std::to_string(number) + ": no tab");
        KnownAnswer answer;
        answer.hashName = hashName;
        answer.line = number;
        answer.inputText = line.substr(0, tab);
        answer.input = DecodeKnownAnswerInput(answer.inputText);
        answer.digest = line.substr(tab + 1);
        // The digest is lowered so it compares directly with ToLowerHex output.
        std::transform(answer.digest.begin(), answer.digest.end(), answer.digest.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        answers.push_back(std::move(answer));
    }
    return answers;
}
