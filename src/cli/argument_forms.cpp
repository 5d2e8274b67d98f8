/*
 * Rewrites a command line so that each option and its value stand in separate words, and words the
 * messages for options a command does not take. ExpandArguments goes through the words once,
 * splitting only options named in valueOptions. Other options pass through whole, which lets the
 * command hand them to UnknownOptionMessage later.
 */
#include "cli/argument_forms.h"

#include <algorithm>

static bool Takes(const std::vector<std::string>& valueOptions, const std::string& name) {
    return std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end();
}

void ExpandArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
                     ExpandedArguments* out) {
    out->words.clear();
    bool operandsOnly = false;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        // Word 0 is kept as it stands, even if it begins with "-".
        if (i == 0 || operandsOnly || !IsOptionWord(word)) {
            out->words.push_back(word);
            continue;
        }
        if (word == "--") {
            operandsOnly = true;
            out->words.push_back(word);
            continue;
        }
        size_t equals = word.find('=');
        // The split is at the first "=": "--sounds=a=b" gives "--sounds" and "a=b", and
        // "--sounds=" gives an empty value.
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos &&
            Takes(valueOptions, word.substr(0, equals))) {
            out->words.push_back(word.substr(0, equals));
            out->words.push_back(word.substr(equals + 1));
            continue;
        }
        // IsOptionWord has made sure of a second character. The size test leaves a bare "-o" to
        // the code below, which takes the next word as its value.
        if (word[1] != '-' && word.size() > 2 && Takes(valueOptions, word.substr(0, 2))) {
            out->words.push_back(word.substr(0, 2));
            out->words.push_back(word.substr(2));
            continue;
        }
        out->words.push_back(word);
        // The next word is this option's value, whatever it looks like ("-o --" writes
        // a file named "--").
        if (Takes(valueOptions, word) && i + 1 < argc) out->words.push_back(argv[++i]);
    }
    // The pointers are taken only once words is complete, because adding a word can move the
    // strings. Changing words afterwards would leave argv dangling.
    out->argv.clear();
    for (std::string& w : out->words) out->argv.push_back(&w[0]);
    out->argv.push_back(nullptr);
}

std::string FlagGivenAValue(const std::string& word, const std::vector<std::string>& flagOptions) {
    // Only the long form counts: "--force=1" yields "--force", while "-f=1" yields "".
    size_t equals = word.find('=');
    if (word.compare(0, 2, "--") != 0 || equals == std::string::npos) return "";
    std::string name = word.substr(0, equals);
    return Takes(flagOptions, name) ? name : "";
}

std::string UnknownOptionMessage(const std::string& word, const std::vector<std::string>& flagOptions) {
    std::string flag = FlagGivenAValue(word, flagOptions);
    if (!flag.empty()) return "option " + flag + " takes no value";
    return "unknown option " + word;
}

bool IsOptionWord(const std::string& word) { return word.size() > 1 && word[0] == '-'; }
