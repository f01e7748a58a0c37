// ServicesFile — a services client's small file beside the save, read at the start and saved behind.
#include "platform/standin/ServicesFile.h"

#include <cctype>
#include <utility>

namespace ll {

ServicesFile::ServicesFile(Desc desc) : desc_(std::move(desc)), file_(desc_.path, desc_.hook) {
  const AtomicFile::Lock lock = desc_.saveLock ? *desc_.saveLock : file_.lock();
  if (desc_.saveLock && lock == AtomicFile::Lock::kHeld) file_.adoptLock();
  inUse_ = lock != AtomicFile::Lock::kHeld;
  // Under the caller's lock, the caller has said why; on its own lock, this is the only word of it.
  if (inUse_ && !desc_.saveLock)
    say(capitalised() + " will not be saved to " + desc_.path + " (" + file_.lockError() + ").");
  load();
  SaveWriter::Desc save;
  save.timer = desc_.timer;
  // A record game changes the file at every log: it follows at most once a `spacing`, and a change
  // inside one is saved when it ends.
  save.delay = SaveWriter::Clock::duration::zero();
  save.spacing = desc_.spacing;
  save.save = [this](std::string& error) { return this->save(error); };
  save.log = desc_.log;
  save.what = capitalised();
  save.where = desc_.path;
  writer_ = std::make_unique<SaveWriter>(std::move(save));
}

ServicesFile::~ServicesFile() = default;

void ServicesFile::changed() {
  writer_->changed();
}

void ServicesFile::flush() {
  writer_->flush();
}

std::string ServicesFile::capitalised() const {
  std::string text = desc_.what;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

void ServicesFile::say(const std::string& line) const {
  if (desc_.log) desc_.log(line);
}

void ServicesFile::load() {
  const AtomicFile::Read read = file_.read();
  savingAllowed_ = !inUse_ && read.status != AtomicFile::Read::kUnreadable;
  if (read.status == AtomicFile::Read::kUnreadable) {
    say("The services file " + desc_.path + " could not be opened (" + read.error +
        "); starting without its " + desc_.what + ", and without saving over it.");
  } else if (read.status == AtomicFile::Read::kNotAFile) {
    savingAllowed_ = false;
    say("The services file " + desc_.path + " cannot be saved (" + read.error + "); " + desc_.what +
        " are not saved.");
  } else if (read.status == AtomicFile::Read::kRejected) {
    keepAside(read.error);
  } else if (read.status == AtomicFile::Read::kRead) {
    if (std::string fault = desc_.parse(read.bytes); !fault.empty()) keepAside(fault);
  }
}

// The damaged file's bytes are kept for a look, never saved over; another process's file is not ours
// to move. The last good copy, when it reads whole, takes the damaged file's place.
void ServicesFile::keepAside(const std::string& why) {
  std::string error = "another process has it";
  const std::string kept = inUse_ ? "" : file_.keepAside(error);
  savingAllowed_ = !kept.empty();
  const AtomicFile::Read previous = file_.readPrevious();
  const bool restored = previous.status == AtomicFile::Read::kRead && desc_.parse(previous.bytes).empty();
  const std::string outcome =
      restored ? "loaded the last good copy " + file_.previousPath() : "starting without its " + desc_.what;
  say(savingAllowed_ ? "The services file could not be read (" + why + ") and was kept aside as " + kept +
                           "; " + outcome + "."
                     : "The services file could not be read (" + why + ") and could not be kept aside (" +
                           error + "); " + outcome + ", without saving over it.");
}

// One save at a time, on the writer: the text's storage is kept between saves, so a steady run of
// them allocates nothing.
bool ServicesFile::save(std::string& error) {
  if (!savingAllowed_) return true;
  desc_.write(text_);
  return file_.replace(text_, error);
}

}  // namespace ll
