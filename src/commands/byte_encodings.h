// Base64 and EUC-JP conversions of whole texts, and the guess of a text's Japanese encoding.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// Standard Base64 on one line, padded with "=".
std::string Base64Encode(std::string_view bytes);
// Reads the alphabet's characters and "=", skipping anything else (line breaks, spaces); a
// short last group counts as padded. Zero bytes in the data are kept.
std::string Base64Decode(std::string_view text);

// The same over a text given in parts cut anywhere: each part gives the bytes of the groups it
// completes, and the end those of a short last group.
class Base64Decoder {
  public:
    std::string Feed(std::string_view text);
    std::string Finish();

  private:
    char* Flush(char* out);
    unsigned group_ = 0;
    int symbols_ = 0;  // read into the group, padding included
    int padding_ = 0;  // "=" at the group's end
};

enum class JapaneseEncoding { Undecided = 0, EucJp = 1, ShiftJis = 2, Jis = 4, Utf8 = 5 };
JapaneseEncoding GuessJapaneseEncoding(std::string_view bytes);

// What the EUC-JP conversions check before they change anything, told by the guess of the bytes
// they would convert. To EUC-JP refuses a text the guess takes for EUC-JP; from EUC-JP one it
// takes for Shift_JIS, or for UTF-8 when the line it decided on is UTF-8 throughout (EUC-JP's
// kana never are; some of its kanji pairs look like a UTF-8 character on their own).
enum class EucJpConversion { ToEucJp, FromEucJp };
enum class EucJpVerdict { Runs, Undecided, AlreadyEucJp, AlreadyShiftJis, Utf8 };
EucJpVerdict CheckEucJpConversion(EucJpConversion conversion, std::string_view bytes);

// Both end at a byte 0x1A; a lead byte without a partner at the very end is copied.
std::string SjisToEucJp(std::string_view bytes);
std::string EucJpToSjis(std::string_view bytes);
// Whether a 0x1A ended a conversion, and how many bytes after it were left unconverted.
struct EndOfText {
    bool reached = false;
    std::size_t bytesLeft = 0;
    void Reach(std::size_t left) {
        reached = true;
        bytesLeft += left;
    }
};
// The same, telling whether a 0x1A ended the conversion (for a text given in parts).
std::string SjisToEucJp(std::string_view bytes, EndOfText& endOfText);
std::string EucJpToSjis(std::string_view bytes, EndOfText& endOfText);

}  // namespace tabiro
