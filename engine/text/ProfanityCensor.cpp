/*
 * Masks listed words in a text, seeing through digits and signs put in place of letters. The
 * constructor parses the word list into entries, one per line, with a star at either end allowing
 * further characters there. After that, censor cuts the text into runs of word characters and asks
 * isListed about each run, which compares it letter by letter through standsFor.
 */
#include "engine/text/ProfanityCensor.h"

#include "engine/log/Log.h"
#include "engine/resources/TextResources.h"

namespace engine {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The signs @ and $ count because standsFor reads them as letters. Bytes outside ASCII end a word.
bool isWordCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '@' || c == '$';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a character of the text stands for the entry's (lower-case) letter.
bool standsFor(char textCharacter, char letter) {
    const char c = lower(textCharacter);
    if (c == letter) {
        return true;
    }
    // Works one way only: a digit or sign in the text can stand for a listed letter, and 1 can
    // stand for two different ones.
    switch (c) {
        case '0':
            return letter == 'o';
        case '1':
            return letter == 'i' || letter == 'l';
        case '3':
            return letter == 'e';
        case '4':
        case '@':
            return letter == 'a';
        case '5':
        case '$':
            return letter == 's';
        case '7':
            return letter == 't';
        case '8':
            return letter == 'b';
        case '9':
            return letter == 'g';
        default:
            return false;
    }
}

// Dropping the carriage return lets lists with Windows line ends parse the same.
std::string_view trim(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

ProfanityCensor::ProfanityCensor(std::string_view wordList) {
    int lineNumber = 0;
    while (!wordList.empty()) {
        const std::size_t end = wordList.find('\n');
        const std::string_view line = trim(wordList.substr(0, end));
        // The last line may lack a newline; npos + 1 would wrap to 0 and start the list over
        // without end.
        wordList = end == std::string_view::npos ? std::string_view{} : wordList.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        Entry entry;
        std::string_view letters = line;
        if (letters.front() == '*') {
            entry.anyStart = true;
            letters.remove_prefix(1);
        }
        if (!letters.empty() && letters.back() == '*') {
            entry.anyEnd = true;
            letters.remove_suffix(1);
        }
        // A lone star is already empty here and is skipped with the warning.
        bool valid = !letters.empty();
        for (char c : letters) {
            valid = valid && c >= 'a' && c <= 'z';
        }
        if (!valid) {
            log("WARNING: censor word list line " + std::to_string(lineNumber) +
                " is not a lower-case word and is skipped");
            continue;
        }
        entry.letters = letters;
        entries_.push_back(std::move(entry));
    }
}

std::optional<ProfanityCensor> ProfanityCensor::load(const TextResources& resources) {
    const std::optional<std::string> list = resources.read(kWordListResource);
    if (!list) {
        log("ERROR: the profanity censor has no word list");
        return std::nullopt;
    }
    return ProfanityCensor(*list);
}

// For the entry *cat and the word b0bcat, the last offset is 6 - 3 = 3. Offsets 0 to 2 would leave
// characters after the match, which needs a closing star, so only offset 3 is compared, and it
// matches. The word cats fails, as its final s is not allowed for.
bool ProfanityCensor::isListed(std::string_view word) const {
    for (const Entry& entry : entries_) {
        const std::size_t length = entry.letters.size();
        if (word.size() < length) {
            continue;
        }
        const std::size_t lastOffset = word.size() - length;
        for (std::size_t offset = 0; offset <= lastOffset; ++offset) {
            if ((offset > 0 && !entry.anyStart) || (offset < lastOffset && !entry.anyEnd)) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; same && i < length; ++i) {
                same = standsFor(word[offset + i], entry.letters[i]);
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

std::string ProfanityCensor::censor(std::string_view text) const {
    std::string out(text);
    std::size_t at = 0;
    while (at < out.size()) {
        if (!isWordCharacter(out[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        // A run of digits alone is left as it is, so a number like 100 is not taken for letters.
        bool allDigits = true;
        while (end < out.size() && isWordCharacter(out[end])) {
            allDigits = allDigits && out[end] >= '0' && out[end] <= '9';
            ++end;
        }
        // Word characters are ASCII, so one byte is one code point and the mask keeps lengths.
        if (!allDigits && isListed(std::string_view(out).substr(at, end - at))) {
            out.replace(at, end - at, end - at, kMask);
        }
        at = end;
    }
    return out;
}

}  // namespace engine
