#pragma once
// The words for what the core reports as values: a file that cannot be read or written, the
// reasons the system gives, the notes of a save and the tools skipped by a read. The windows pass
// their text definition file, so each text is in the user's language where that file has its
// [MSG] key; the command line passes none and gets the English texts the program ships with.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "texts/messages.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano {

// The [MSG] text of key with "%1", "%2" ... replaced by args; the shipped English text when texts
// is null or lacks the key.
std::string MsgText(const MessageTables* texts, std::string_view key,
                    std::initializer_list<std::string> args = {});
// The English text the program ships for a [MSG] key, empty for a key it has none for.
std::string_view EnglishMsg(std::string_view key);

// Why a file operation failed, one sentence.
std::string FileReasonText(const FileFailure& failure, const MessageTables* texts);
// A read that ended without a format error's line: the file and why it cannot be read.
std::string ReadFailureText(const std::string& path, const ReadReport& report,
                            const MessageTables* texts);
// Why a save wrote nothing.
std::string WriteFailureText(const std::string& path, const ToolWriteResult& result,
                             const MessageTables* texts);
std::string WriteNoteText(const WriteNote& note, const MessageTables* texts);
// Tools beyond "Magazine Max" that a read skipped; empty when it skipped none.
std::string SkippedSlotsText(const ReadReport& report, int16_t magazineMax,
                             const MessageTables* texts);

}  // namespace pelkano
