// Placeholder until the reader lands.
#include "measurement/sample_file.h"

#include "measurement/failure.h"

namespace measurement {

class PlatformFile {};

SampleFile::SampleFile() = default;
SampleFile::~SampleFile() = default;
SampleFile::SampleFile(SampleFile&&) noexcept = default;
SampleFile& SampleFile::operator=(SampleFile&&) noexcept = default;

void SampleFile::open(const std::string&) { throw Failure("File not found"); }
std::string SampleFile::readLine() { return {}; }
bool SampleFile::atEnd() { return true; }
void SampleFile::close() { file_.reset(); }
bool SampleFile::isOpen() const { return file_ != nullptr; }
bool SampleFile::fill() { return false; }

}  // namespace measurement
