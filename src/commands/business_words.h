// The words of Japanese business mail that tell the parts of a signature or an address line:
// companies, departments, titles, telephone and mail marks, postal addresses. UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// The characters of a UTF-8 text (what is no UTF-8 gives U+FFFD).
std::u32string CodePoints(std::string_view text);

// Without the half- and full-width spaces and tabs at both ends.
std::string_view TrimSpaces(std::string_view text);

// The words of a line, split at half- and full-width spaces and tabs.
std::vector<std::string_view> SplitTokens(std::string_view text);

// TEL, FAX, 携帯, 電話, 〒, a mail address, a URL and the like.
bool HasContactMark(std::string_view text);

// 株式会社, 有限会社, (株), ㈱, Co., Ltd., Inc. and the like, anywhere in the text.
bool HasCompanyWord(std::string_view text);

// A prefecture or city followed by a ward, town or block number: "東京都千代田区1-2-3".
bool LooksLikeAddress(std::string_view text);

// A word naming a department: it ends in 部, 課, 室, グループ, センター, 支店 … (surnames such
// as 阿部 and 服部 are none).
bool IsDepartment(std::string_view token);

// A title on its own: 部長, 課長, 代表取締役, マネージャー, Manager …; or a word that ends in
// one ("営業部長").
bool IsTitle(std::string_view token);

// The title a word ends with ("山田部長" gives "部長"); empty when none.
std::string_view TrailingTitle(std::string_view token);

// A word that signs for many people: "営業部一同", "スタッフ一同".
bool IsGroupSignature(std::string_view token);

// A word naming whom a message is for: it ends in 様, さま, さん, 殿, 御中 or 各位.
bool IsAddressWord(std::string_view token);

}  // namespace tabiro
