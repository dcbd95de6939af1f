/*
 * Spells UTF-8 text in ASCII. The text becomes an ICU string, the shared transliterator rewrites
 * it in place under the lock, and asciiOnly then drops what is still not ASCII.
 */
#include "engine/text/Transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

/// Building the transliterator reads ICU's rule data (milliseconds); one is kept, and a
/// transliterator is not safe to share between threads, hence the lock.
struct SharedTransliterator {
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> transliterator;

    SharedTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        // The two steps run in order: the first may leave accented Latin letters, which the second
        // reduces to ASCII.
        transliterator.reset(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            // A null pointer marks the failure. asciiTransliteration then skips the rewriting, so
            // characters beyond ASCII are merely dropped.
            transliterator.reset();
        }
    }
};

SharedTransliterator& shared() {
    // Built on the first call, and only once even if several threads arrive together.
    static SharedTransliterator instance;
    return instance;
}

std::string asciiOnly(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Each byte of a multi-byte UTF-8 sequence is 0x80 or more, so whole characters go, never
        // parts of them.
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string asciiTransliteration(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    SharedTransliterator& t = shared();
    {
        const std::lock_guard lock(t.mutex);
        if (t.transliterator) {
            t.transliterator->transliterate(text);
        }
    }
    std::string written;
    text.toUTF8String(written);
    return asciiOnly(written);
}

}  // namespace engine
