/*
 * Checks IsMailDraft on header shapes. A header without Date, Message-ID (in any case) or Received
 * counts as a draft, and the add-on's send-on-save field makes it one even beside a Date. Only
 * fields of the header count: a folded continuation line or a body line that looks like Date does
 * not. Text with no header is no draft.
 */
#include "mail/mail_draft.h"

#include <gtest/gtest.h>

#include <string>

namespace tabiro::mail {
namespace {

TEST(IsMailDraft, TellsADraftFromAReceivedMessageByItsHeader) {
    const struct {
        const char* name;
        std::string bytes;
        bool draft;
    } cases[] = {
        {"the external-editor add-on's draft",
         "From: 佐藤 <sato@example.jp>\nTo: taro@example.jp\nCc: \nBcc: \nReply-To: \n"
         "Subject: Re: お見積もりの件\nX-ExtEditorR-Send-On-Save: false\n\n本文\n",
         true},
        {"the add-on's field even beside a Date",
         "Date: Tue, 15 Dec 2026 14:03:00 +0900\n"
         "X-ExtEditorR-Send-On-Save: true\n\n本文\n",
         true},
        {"a draft without the add-on's field", "From: a@example.jp\nSubject: 件名\n\n本文\n", true},
        {"a received message: Date",
         "From: a@example.jp\r\nDate: Tue, 15 Dec 2026 14:03:00 +0900\r\n\r\n本文\r\n", false},
        {"a received message: Message-ID, any case", "From: a@example.jp\nMESSAGE-ID: <1@x>\n\nb\n",
         false},
        {"a received message: only Received",
         "Received: from mx by mx; Tue, 15 Dec 2026\n"
         "Subject: s\n\nb\n",
         false},
        {"a header's continuation line is no field", "Subject: a\n Date: folded\n\nb\n", true},
        {"no header: no draft", "ただのメモです。\n", false},
        {"the body's Date is no header's", "Subject: s\n\nDate: Tue, 15 Dec 2026\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMailDraft(c.bytes), c.draft) << c.name;
}

}  // namespace
}  // namespace tabiro::mail
