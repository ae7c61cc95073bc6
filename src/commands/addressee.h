// Whom a reply goes to: the sender of the received message as its signature or its first lines
// show it, and the address block of a Japanese business reply written for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// What stays in the address block where the received text did not tell (UTF-8).
inline constexpr std::string_view kCompanyMarker = "〔会社名〕";
inline constexpr std::string_view kNameMarker = "〔お名前〕";

struct Addressee {
    enum class Kind {
        Person,        // 様 after the name
        Organisation,  // a company or department without a person: 御中
        Group,         // many people ("営業部一同", "関係者各位"): 各位
    };
    Kind kind = Kind::Person;
    // UTF-8, empty where not found.
    std::string company;
    std::string department;
    std::string title;  // a Japanese title such as 部長
    std::string name;
    std::string group;  // for a group: who they are ("関係者"); the department when empty
    friend bool operator==(const Addressee&, const Addressee&) = default;
};

// The sender of a received text (UTF-8 lines, without quotation marks): first the signature,
// then the first lines after the address block that opens the message (a self-introduction such
// as "株式会社サンプルの山田です。", an affiliation line, a "From:" line) fill what it left.
// A company equal to `ownCompany` is the user's own and is not taken.
Addressee FindSender(const std::vector<std::string>& lines, std::string_view ownCompany = {});

// The fields one line gives: "株式会社サンプル 営業部 部長 山田太郎", "山田
// 太郎（株式会社サンプル）", "Taro Yamada", "サンプル株式会社". Only empty fields of `into` are
// filled.
void ReadAffiliation(std::string_view line, Addressee& into);

// The address block, a line each (UTF-8): the company, then the department, the title before the
// name and 様 after it ("営業部 部長 山田太郎様"); 御中 after an organisation, 各位 after a
// group. Never 各位様, 御中 with 様, or a title followed by 様. What is missing is a marker.
std::vector<std::string> AddressBlock(const Addressee& addressee);

}  // namespace tabiro
