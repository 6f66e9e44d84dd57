#include "common/io.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_support.hpp"
#include "common/format.hpp"

namespace common {
namespace {

using common::testing::FileSizeLimit;

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("common_io_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(LineInput, StripsOneCarriageReturnAndCountsLastLine) {
  std::istringstream is("a\r\n\r\nb\r\r\nlast");
  LineInput in(is);
  std::string line;
  const char* want[] = {"a", "", "b\r", "last"};
  for (const char* w : want) {
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, w);
  }
  EXPECT_FALSE(in.at_end());
  EXPECT_FALSE(in.next(line));
  EXPECT_TRUE(in.at_end());
  EXPECT_FALSE(in.next(line));
}

TEST(LineInput, EmptyInputHasNoLines) {
  std::istringstream is("");
  LineInput in(is);
  std::string line;
  EXPECT_FALSE(in.next(line));
}

std::vector<std::string> all_lines(const std::string& text, std::size_t limit = LineInput::kNoLimit) {
  std::istringstream is(text);
  LineInput in(is, limit);
  std::vector<std::string> v;
  for (std::string l; in.next(l);) v.push_back(l);
  return v;
}

using Lines = std::vector<std::string>;

TEST(LineInput, ByteOrderMarkOnlyAtTheVeryStart) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string text;
    Lines want;
  } cases[] = {
      {bom + "4\n2000 900\n", {"4", "2000 900"}},
      {bom + "\r\nx", {"", "x"}},
      {bom, {}},  // nothing but the mark: no line at all
      {"4\n" + bom + "5\n", {"4", bom + "5"}},
      {bom + bom + "x\n", {bom + "x"}},  // one mark is passed over, not two
      {" " + bom + "x\n", {" " + bom + "x"}},
      // Parts of a mark are text.
      {"\xEF\xBBx\n", {"\xEF\xBBx"}},
      {"\xEF\n\xBB", {"\xEF", "\xBB"}},
      {"\xEF", {"\xEF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(all_lines(c.text), c.want) << c.text;
}

TEST(LineInput, LongLinesComeWhole) {
  for (std::size_t n : {4094u, 4095u, 4096u, 4097u, 8190u, 8191u, 100000u}) {
    const std::string a(n, 'a'), b(n - 1, 'b');
    EXPECT_EQ(all_lines(a + "\n" + b + "\r\n" + a), (Lines{a, b, a})) << n;
    // A carriage return that falls just past a chunk still ends the line.
    EXPECT_EQ(all_lines(b + "\r\n"), (Lines{b})) << n;
  }
}

TEST(LineInput, LimitKeepsTheStartOfALineAndNoCutNumber) {
  struct Case {
    std::string text;
    std::size_t limit;
    Lines want;
  } cases[] = {
      {"1234567890\nab\n", 10, {"1234567890", "ab"}},   // exactly the limit
      {"12345 7890\nab\n", 8, {"12345 "}},              // "789" would be cut: gone whole
      {"12345 7890 xyz\nab\n", 10, {"12345 7890"}},     // the limit falls on a separator
      {"1,2\t3456789\nq", 6, {"1,2\t"}},
      {"123456789012\nq\n", 5, {"12345", "q"}},           // one long token: its start
      {"12 4\r\n", 4, {"12 4"}},
      {"12 4\r\n", 3, {"12 "}},
      {"12 4\rx\n", 4, {"12 "}},                       // not the line's end: "4\rx" is cut
      {"\xEF\xBB\xBF" "abcdef\n", 4, {"abcd"}},       // the mark does not count
  };
  for (const Case& c : cases) {
    Lines got = all_lines(c.text, c.limit);
    got.resize(std::min(got.size(), c.want.size()));
    EXPECT_EQ(got, c.want) << c.text;
  }
  // What follows a cut line is read as usual, also across chunks.
  const std::string big(20000, '7');
  EXPECT_EQ(all_lines(big + " 8\n9\n" + big, 10), (Lines{std::string(10, '7'), "9", std::string(10, '7')}));
}

TEST(LineInput, LinesPutBackComeFirstLastInFirstOut) {
  std::istringstream is("c\n");
  LineInput in(is);
  in.put_back("b");
  in.put_back("a");
  std::string l;
  for (const char* want : {"a", "b", "c"}) {
    ASSERT_TRUE(in.next(l));
    EXPECT_EQ(l, want);
  }
  EXPECT_FALSE(in.next(l));
  EXPECT_TRUE(in.at_end());
  in.put_back("d");
  EXPECT_FALSE(in.at_end());
  ASSERT_TRUE(in.next(l));
  EXPECT_EQ(l, "d");
  EXPECT_FALSE(in.next(l));
}

TEST(Output, BuffersUntilFlush) {
  std::ostringstream os;
  Output out(os, "x");
  out.write("abc");
  out.put('\n');
  freeform(out, {1});
  EXPECT_EQ(os.str(), "");
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(os.str(), "abc\n            1\n");
  EXPECT_FALSE(out.failed());
}

TEST(Output, LargeOutputDrainsOnItsOwn) {
  std::ostringstream os;
  Output out(os);
  std::string chunk(1000, 'z');
  for (int i = 0; i < 200; ++i) out.write(chunk);
  EXPECT_GE(os.str().size(), 65536u);
  out.flush();
  EXPECT_EQ(os.str().size(), 200000u);
}

TEST(Output, DestructorFlushes) {
  std::ostringstream os;
  {
    Output out(os);
    out.write("kept\n");
  }
  EXPECT_EQ(os.str(), "kept\n");
}

TEST(WorkDir, WriteTruncatesAndReadBack) {
  TempDir dir;
  WorkDir wd(dir.str());
  {
    std::ofstream(dir / "new.dat") << "old contents that must go\n";
    auto os = wd.open_write("new.dat");
    ASSERT_NE(os, nullptr);
    Output out(*os, "new.dat");
    out.write("fresh\n");
    EXPECT_TRUE(out.flush());
  }
  EXPECT_EQ(slurp(dir / "new.dat"), "fresh\n");
  auto is = wd.open_read("new.dat");
  ASSERT_NE(is, nullptr);
  LineInput in(*is);
  std::string line;
  ASSERT_TRUE(in.next(line));
  EXPECT_EQ(line, "fresh");
  EXPECT_FALSE(in.next(line));
}

TEST(WorkDir, MissingFilesAndFoldersDoNotOpen) {
  TempDir dir;
  WorkDir wd(dir.str());
  EXPECT_EQ(wd.open_read("gott.dat"), nullptr);
  EXPECT_FALSE(fs::exists(dir / "gott.dat"));  // reading never creates
  fs::create_directory(dir / "junk");
  EXPECT_EQ(wd.open_write("junk"), nullptr);
  EXPECT_EQ(wd.open_read("junk"), nullptr);
}

TEST(Output, FullDiskIsReportedOnConsoleAndStops) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  fs::create_symlink("/dev/full", dir / "zizeriza.out");
  WorkDir wd(dir.str());
  auto os = wd.open_write("zizeriza.out");
  ASSERT_NE(os, nullptr);  // opening succeeds, writing fails
  std::ostringstream con;
  Output console(con);
  Output file(*os, "zizeriza.out");
  file.set_console(&console);
  file.write("row\n");
  EXPECT_THROW(file.flush_or_stop(), FatalStop);
  EXPECT_TRUE(file.failed());
  EXPECT_FALSE(file.flush());
  EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
  // The flush after the stop does not say it again.
  flush_after_stop({&file, nullptr});
  EXPECT_THROW(file.flush_or_stop(), FatalStop);
  EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
}

TEST(OutputFile, UncreatableFileIsReportedAndStops) {
  TempDir dir;
  fs::create_directory(dir / "new.dat");
  WorkDir wd(dir.str());
  std::ostringstream con;
  Output console(con);
  EXPECT_THROW(create_output(wd, "new.dat", console), FatalStop);
  EXPECT_EQ(con.str(), " cannot write new.dat\n");
  const OutputFile junk = create_output(wd, "junk", console);
  junk.out->write("x\n");
  EXPECT_TRUE(junk.out->flush());
}

TEST(Output, FailingOutputWithoutConsoleReportsToItself) {
  std::ostringstream os;
  os.setstate(std::ios::badbit);
  Output out(os, "errors");
  out.write("x");
  EXPECT_THROW(out.flush_or_stop(), FatalStop);
  EXPECT_TRUE(out.failed());
}

// Another run's hold on a file: its own open file description, locked.
class OtherRun {
 public:
  explicit OtherRun(const fs::path& p) : fd_(::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherRun() { ::close(fd_); }

 private:
  int fd_;
};

TEST(OutputFile, FileInUseByAnotherRunIsLeftUntouched) {
  TempDir dir;
  WorkDir wd(dir.str());
  std::ofstream(dir / "new.dat") << "the first run's entries\n";
  std::ostringstream con;
  Output console(con);
  {
    OtherRun first(dir / "new.dat");
    EXPECT_THROW(create_output(wd, "new.dat", console), FatalStop);
    EXPECT_EQ(con.str(), " cannot write new.dat: it is in use by another run\n");
    EXPECT_EQ(slurp(dir / "new.dat"), "the first run's entries\n");
  }
  // Free again: taken, emptied and written.
  OutputFile f = create_output(wd, "new.dat", console);
  EXPECT_EQ(slurp(dir / "new.dat"), "");
  f.out->write("second\n");
  EXPECT_TRUE(f.out->flush());
  EXPECT_EQ(slurp(dir / "new.dat"), "second\n");
  // The lock is held while the output lives, by this process as by any other.
  con.str("");
  EXPECT_THROW(create_output(wd, "new.dat", console), FatalStop);
  EXPECT_EQ(con.str(), " cannot write new.dat: it is in use by another run\n");
  f.out.reset();
  EXPECT_NO_THROW(create_output(wd, "new.dat", console));
}

TEST(OutputFile, NoneOfSeveralIsEmptiedWhenOneIsInUse) {
  TempDir dir;
  WorkDir wd(dir.str());
  std::ofstream(dir / "new.dat") << "entries\n";
  std::ofstream(dir / "junk") << "notices\n";
  std::ostringstream con;
  Output console(con);
  {
    OtherRun other(dir / "junk");
    EXPECT_THROW(create_outputs(wd, {"new.dat", "junk"}, console), FatalStop);
    EXPECT_EQ(con.str(), " cannot write junk: it is in use by another run\n");
    EXPECT_EQ(slurp(dir / "new.dat"), "entries\n");
    EXPECT_EQ(slurp(dir / "junk"), "notices\n");
  }
  // A file that cannot be opened at all: those opened before are emptied, as
  // any output file is when opened, and the run stops.
  fs::create_directory(dir / "errors");
  con.str("");
  EXPECT_THROW(create_outputs(wd, {"new.dat", "errors"}, console), FatalStop);
  EXPECT_EQ(con.str(), " cannot write errors\n");
  EXPECT_EQ(slurp(dir / "new.dat"), "");
  std::vector<OutputFile> both = create_outputs(wd, {"new.dat", "junk"}, console);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].out->name(), "junk");
  EXPECT_EQ(slurp(dir / "junk"), "");
}

TEST(OutputFile, DeviceIsWrittenAsItIs) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  fs::create_symlink("/dev/full", dir / "zizeriza.out");
  WorkDir wd(dir.str());
  std::ostringstream con;
  Output console(con);
  // Another process holding a lock on the device is no other run of this folder.
  const int held = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  OutputFile f = create_output(wd, "zizeriza.out", console);  // opens: no emptying of a device
  ::close(held);
  f.out->write("row\n");
  f.out->mark();
  EXPECT_THROW(f.out->flush_or_stop(), FatalStop);
  EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
  EXPECT_TRUE(fs::is_symlink(dir / "zizeriza.out"));
}

// The file size limit makes a write stop part way as a full disk does: the
// write that crosses it is short, the next one fails.
TEST(Output, RefusedWriteCutsTheFileBackToItsLastRecord) {
  struct Case {
    const char* what;
    bool marked;         // written in records
    std::size_t header;  // bytes of a header record, 0 for none
    std::size_t record;  // bytes of each row
    int rows;
    rlim_t limit;
    std::size_t want;  // bytes left in the file
  } cases[] = {
      {"limit inside a row", true, 0, 30, 100, 1000, 990},
      {"limit on a row's end", true, 0, 30, 100, 990, 990},
      {"limit inside the first row", true, 0, 30, 100, 20, 0},
      {"header kept", true, 45, 30, 100, 70, 45},
      {"limit in the second drain of the buffer", true, 45, 100, 2000, 100000, 45 + 999 * 100},
      {"limit in the last row", true, 0, 30, 100, 2999, 2970},
      {"never marked: what the file took", false, 45, 30, 100, 1000, 1000},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WorkDir wd(dir.str());
    std::ostringstream con;
    Output console(con);
    OutputFile f = create_output(wd, "zizeriza.out", console);
    Output& out = *f.out;
    if (c.marked) out.mark();  // records from the start
    {
      FileSizeLimit lim(c.limit);
      if (!lim.ok()) GTEST_SKIP() << "cannot set a file size limit";
      if (c.header > 0) {
        out.write(std::string(c.header - 1, 'h') + "\n");
        if (c.marked) out.mark();
      }
      for (int i = 0; i < c.rows; ++i) {
        out.write(std::string(c.record - 1, static_cast<char>('a' + i % 26)));
        out.put('\n');
        if (c.marked) out.mark();
      }
      out.write("half a row");  // never marked
      EXPECT_FALSE(out.flush()) << c.what;
    }
    EXPECT_EQ(fs::file_size(dir / "zizeriza.out"), c.want) << c.what;
    const std::string text = slurp(dir / "zizeriza.out");
    if (c.marked) {
      EXPECT_TRUE(text.empty() || text.back() == '\n') << c.what;
    }
    // Nothing more is written after a refusal, and it is reported as before.
    out.write("late row\n");
    EXPECT_THROW(out.flush_or_stop(), FatalStop);
    EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
    EXPECT_EQ(fs::file_size(dir / "zizeriza.out"), c.want) << c.what;
  }
}

TEST(Output, UnmarkedTailIsWrittenWhenNothingFails) {
  TempDir dir;
  WorkDir wd(dir.str());
  std::ostringstream con;
  Output console(con);
  {
    OutputFile f = create_output(wd, "junk", console);
    f.out->write(" a notice\n");
    f.out->mark();
    f.out->write("no line break");
  }  // destroyed: flushed and closed
  EXPECT_EQ(slurp(dir / "junk"), " a notice\nno line break");
}

TEST(Output, ClosedPipeIsARefusedWrite) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  auto old = std::signal(SIGPIPE, SIG_IGN);
  {
    Output out(p[1], "console");
    out.write("x\n");
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
  }
  std::signal(SIGPIPE, old);
}

}  // namespace
}  // namespace common
