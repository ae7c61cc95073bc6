// Properties beyond "no crash": what one conversion does, its partner undoes.
#include <cstdlib>
#include <string>

#include "commands/byte_encodings.h"
#include "commands/halfwidth.h"
#include "commands/masking.h"
#include "commands/quote.h"
#include "commands/url_encoding.h"
#include "fuzz_input.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/sjis.h"

using namespace tabiro;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// Text made of JIS X 0208 characters (rows 1 to 84 of the code page) and ASCII.
std::string Jis0208Text(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        if (a < 0x80) {
            if (a != 0x1A) out.push_back(static_cast<char>(a));
            continue;
        }
        const int row = a % 84;   // 0 to 83
        const int cell = b % 94;  // 0 to 93
        out.push_back(static_cast<char>(0xA1 + row));
        out.push_back(static_cast<char>(0xA1 + cell));
    }
    return EucJpToSjis(out);
}

bool HoldsSkipWordAndMark(std::string_view line) {
    return line.starts_with('>') && QuoteLines(line, true) == std::string(line) + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The text area gives back every byte string.
    Check(cp932::Encode(cp932::Decode(bytes)).bytes == bytes);
    Check(cp932::Encode(cp932::Decode(bytes, cp932::LineBreaks::AsIs), cp932::LineBreaks::AsIs)
              .bytes == bytes);

    // Unquoting a quoted text gives back every line (a greeting line that already begins with
    // ">" is left unquoted, so unquoting takes its own mark away: that line is passed over).
    const std::string unquoted = UnquoteLines(QuoteLines(bytes, true));
    LineWalk original(bytes);
    LineWalk back(unquoted);
    std::string_view a;
    std::string_view b;
    while (original.Next(a)) {
        Check(back.Next(b));
        Check(a == b || HoldsSkipWordAndMark(a));
    }
    Check(!back.Next(b));

    Check(Base64Decode(Base64Encode(bytes)) == bytes);
    Check(UrlDecode(UrlEncode(bytes)) == bytes);
    const std::string jis = Jis0208Text(bytes);
    Check(EucJpToSjis(SjisToEucJp(jis)) == jis);
    const std::string once = ConvertToHalfWidth(bytes, 0, 0, false);
    Check(ConvertToHalfWidth(once, 0, 0, false) == once);

    // The fast masking gives exactly what replacing item by item gives.
    Check(MaskPersonalData(bytes) == MaskItemByItem(bytes));
    return 0;
}
