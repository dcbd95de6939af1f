#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextResources;

/// Masks listed offensive words in a text, for names shown to other players.
///
/// Matching rules. A word of the text is a maximal run of ASCII letters, digits, '@' and '$'
/// that is not all digits (so numbers such as "455" are never words, while "a55" is).
/// Everything else, UTF-8 beyond ASCII included, separates words and is left as it is. A word
/// is compared with each list entry ignoring case, where a digit or symbol stands for the
/// letter it looks like: 0 o, 1 i or l, 3 e, 4 a, @ a, 5 s, $ s, 7 t, 8 b, 9 g. A matching
/// word is masked whole, one kMask per character, so the length in code points stays.
///
/// The word list (kWordListResource in the assets folder) holds one entry per line in
/// lower-case ASCII letters; blank lines and lines starting with '#' are skipped. An entry
/// "ass" matches only the whole word (not "class" or "assess"); "shit*" also matches words
/// that start with it ("shitty"); "*shit" words that end with it ("bullshit"); "*fuck*" any
/// word that contains it. Spaced-out or letter-doubled spellings ("f u c k", "fuuuck") are
/// not caught: a short list with whole-word rules keeps innocent names intact, which matters
/// more here than catching every spelling.
class ProfanityCensor {
  public:
    /// The character that replaces each character of a masked word.
    static constexpr char kMask = '*';
    /// The word list's resource name.
    static constexpr const char* kWordListResource = "txt_censored_words.txt";

    /// A censor with an empty list: masks nothing.
    ProfanityCensor() = default;
    /// A censor over the entries in `wordList` (the list file's text); malformed entries are
    /// logged and skipped.
    explicit ProfanityCensor(std::string_view wordList);

    /// The censor over the packaged word list, or nothing (logged) when it cannot be read.
    [[nodiscard]] static std::optional<ProfanityCensor> load(const TextResources& resources);

    /// `text` (UTF-8) with every listed word masked.
    std::string censor(std::string_view text) const;

    /// How many entries the list holds.
    std::size_t entryCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::string letters;
        bool anyStart = false;
        bool anyEnd = false;
    };

    bool isListed(std::string_view word) const;

    std::vector<Entry> entries_;
};

}  // namespace engine
