// The video player on the simulated runtime with made-up pictures: which picture shows when, the
// end of a play, pause and seek, a clip that breaks, the FFmpeg decoder's answers for files that
// are not playable videos, and for libraries that cannot be loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Resources.h"
#include "platform/media/VideoLibraries.h"
#include "platform/media/VideoPlayer.h"
#include "support/DataDirTest.h"
#include "support/FakeVideo.h"

using namespace platform::media;
using platform::foundation::NotificationCenter;
using platform::foundation::Simulation;

namespace {

class VideoPlayerTest : public SimulatedTest {
 protected:
  std::shared_ptr<FakeVideoStats> stats = std::make_shared<FakeVideoStats>();
  int ends = 0;
  platform::foundation::ObserverToken observer;

  // A player of `count` pictures (30 a second), counting its ends.
  std::shared_ptr<VideoPlayer> make(int count, std::optional<int> failAt = std::nullopt) {
    auto player = VideoPlayer::make("fake", fakeVideoOpener(count, failAt, stats));
    observer = NotificationCenter::defaultCenter().addObserver(
        VideoPlayer::kDidPlayToEnd, [this, raw = player.get()](const auto& note) {
          if (std::any_cast<const VideoPlayer*>(note.object) == raw) ++ends;
        });
    return player;
  }
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(observer);
    SimulatedTest::TearDown();
  }
  static int shown(const VideoPlayer& player) {
    return FakeVideoDecoder::number(player.currentFrame());
  }
};

}  // namespace

TEST_F(VideoPlayerTest, ShowsTheNewestPictureDueByThePlayTime) {
  auto player = make(30);
  EXPECT_EQ(shown(*player), -1);  // nothing decoded on main
  Simulation::runUntilIdle();
  EXPECT_EQ(shown(*player), 0);  // the first picture, decoded at creation
  EXPECT_EQ(stats->decoded, 4);  // and three more, one per buffer of the ring
  player->play();
  for (double t : {0.2, 0.5, 0.9}) {
    Simulation::advance(t - (t == 0.2 ? 0 : t == 0.5 ? 0.2 : 0.5));
    EXPECT_EQ(shown(*player), static_cast<int>(t * 30 + 1e-9)) << t;
  }
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, EndsOnceAtTheClipsLengthAndAgainAfterEachSeek) {
  auto player = make(30);  // one second
  Simulation::runUntilIdle();
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE(play);
    player->seekToStart();
    EXPECT_EQ(shown(*player), 0);
    player->play();
    Simulation::advance(0.98);
    EXPECT_EQ(ends, play - 1);
    EXPECT_EQ(shown(*player), 29);
    Simulation::advance(0.05);
    EXPECT_EQ(ends, play);
    EXPECT_FALSE(player->isPlaying());
    Simulation::advance(2);
    EXPECT_EQ(ends, play);  // stopped: the last picture stays
    EXPECT_EQ(shown(*player), 29);
  }
  EXPECT_EQ(stats->opens, 1);
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndSeekShowsTheFirstAtOnce) {
  auto player = make(60);
  Simulation::runUntilIdle();
  player->play();
  Simulation::advance(0.5);
  player->pause();
  const int paused = shown(*player);
  EXPECT_EQ(paused, 15);
  Simulation::advance(3);
  EXPECT_EQ(shown(*player), paused);
  EXPECT_EQ(ends, 0);
  player->seekToStart();
  EXPECT_EQ(shown(*player), 0);  // kept from creation: no gap
  player->play();
  Simulation::advance(0.5);
  EXPECT_EQ(shown(*player), 15);
  // Playing on after a pause continues where it stopped.
  player->pause();
  player->play();
  Simulation::advance(0.5);
  EXPECT_EQ(shown(*player), 30);
}

// While nobody looks, a playing player neither decodes nor ticks: it ends when it would have
// ended, and when looking resumes it shows the picture a player looked at all along shows then.
TEST_F(VideoPlayerTest, UnwatchedPlaysKeepTheirTimesAndSkipThePicturesInBetween) {
  struct Case {
    const char* what;
    bool loops;  // played again at each end, as the introduction does
    std::vector<double> waits;
    int last;  // the picture shown after the last wait
  };
  struct Seen {
    std::vector<int> shown, ends;
    std::vector<bool> playing;
    bool operator==(const Seen&) const = default;
  };
  // Plays the clip of 30 pictures (one second) from the start, then waits; after each wait, what
  // shows. `unwatched`: nobody looks during the waits.
  auto watch = [&](const Case& c, bool unwatched) {
    Simulation::reset();
    ends = 0;
    auto player = make(30);
    auto again = NotificationCenter::defaultCenter().addObserver(
        VideoPlayer::kDidPlayToEnd, [&, raw = player.get()](const auto&) {
          if (!c.loops) return;
          raw->seekToStart();
          raw->play();
        });
    Simulation::runUntilIdle();
    player->seekToStart();
    player->play();
    Seen seen;
    for (double wait : c.waits) {
      if (unwatched) VideoPlayer::setWatched(false);
      Simulation::advance(wait);
      VideoPlayer::setWatched(true);
      Simulation::runUntilIdle();
      seen.shown.push_back(shown(*player));
      seen.ends.push_back(ends);
      seen.playing.push_back(player->isPlaying());
    }
    NotificationCenter::defaultCenter().removeObserver(again);
    NotificationCenter::defaultCenter().removeObserver(observer);
    return seen;
  };
  for (const Case& c : {
           Case{"short waits within the clip", false, {0.01, 0.2, 0.33, 0.1}, 19},
           Case{"past the end of a clip played once", false, {0.5, 2, 0.25}, 29},
           Case{"over ends of a looping clip", true, {0.51, 1.37, 3.0, 0.02, 12.61}, 15},
           Case{"ten minutes of a looping clip", true, {600.5, 0.25, 0.4}, 4},
       }) {
    SCOPED_TRACE(c.what);
    const Seen looked = watch(c, false);
    EXPECT_EQ(looked.shown.back(), c.last);
    stats->decoded = 0;
    stats->skipped = 0;
    const Seen unlooked = watch(c, true);
    EXPECT_EQ(unlooked, looked);
    // Frame by frame ten minutes decode 18,000 pictures; unwatched, about two clips' worth.
    EXPECT_LT(stats->decoded, 100);
    EXPECT_LT(stats->skipped, 200);
  }
}

TEST_F(VideoPlayerTest, ABrokenClipReportsOnceHoldsItsLastPictureAndNeverEnds) {
  struct Case {
    const char* what;
    int count;
    std::optional<int> failAt;
    int held;  // -1: nothing shown
  };
  for (const Case& c : {Case{"breaks at picture 10", 30, 10, 9}, Case{"no pictures", 0, {}, -1},
                        Case{"first picture broken", 30, 0, -1}}) {
    SCOPED_TRACE(c.what);
    Simulation::reset();
    ends = 0;
    auto player = make(c.count, c.failAt);
    std::vector<std::string> failures;
    player->failed = [&](const std::string& reason) { failures.push_back(reason); };
    Simulation::runUntilIdle();
    player->seekToStart();
    player->play();
    Simulation::advance(2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(player->failure(), failures.front());
    EXPECT_EQ(shown(*player), c.held);
    EXPECT_FALSE(player->isPlaying());
    player->seekToStart();
    player->play();
    Simulation::advance(2);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(stats->opens, 1);  // no retries
    stats->opens = 0;
  }
}

// A job waiting in the queue of a freed player neither starts nor keeps the decoder and its
// pictures alive until it would have run (at the end of a process, that may be never).
TEST_F(VideoPlayerTest, AFreedPlayersWaitingJobsHoldNothingAndNeverStart) {
  struct Case {
    const char* what;
    std::function<void(VideoPlayer&)> leaveAJobWaiting;
  };
  const Case cases[] = {
      {"its opening", [](VideoPlayer&) {}},
      {"the rewind of a seek",
       [](VideoPlayer& player) {
         Simulation::runUntilIdle();
         player.seekToStart();
       }},
      {"learning the clip's length while nobody looks",
       [](VideoPlayer& player) {
         Simulation::runUntilIdle();
         VideoPlayer::setWatched(false);
         player.play();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Simulation::reset();
    stats = std::make_shared<FakeVideoStats>();
    auto player = make(30);
    int calls = 0;
    player->pictureChanged = [&] { ++calls; };
    c.leaveAJobWaiting(*player);
    const int opens = stats->opens, decoded = stats->decoded, calledBefore = calls;
    player.reset();
    VideoPlayer::setWatched(true);
    EXPECT_EQ(stats->alive, 0) << "the decoder outlived its player";
    Simulation::runUntilIdle();
    EXPECT_EQ(stats->opens, opens);
    EXPECT_EQ(stats->decoded, decoded);
    EXPECT_EQ(stats->rewinds + stats->skipped, 0);
    EXPECT_EQ(calls, calledBefore);
  }
}

TEST_F(VideoPlayerTest, FFmpegDecoderNamesWhatIsWrongWithAFile) {
  const auto dir = dataDir();
  std::ofstream(dir / "text.mp4") << "this is not a video";
  const auto clip = platform::gfx::resourcesRoot() / "videos" / "OnbPhone1.mp4";
  const auto size = std::filesystem::file_size(clip);
  {
    std::ifstream in(clip, std::ios::binary);
    std::string bytes(size / 2, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "half.mp4", std::ios::binary) << bytes;
  }
  std::filesystem::copy_file(platform::gfx::resourcesRoot() / "sounds" / "Bells.mp3",
                             dir / "sound.mp4");
  // Raw pictures behind a one-line header that gives their size.
  auto rawVideo = [&](const char* name, int width, int height, int pictures) {
    std::ofstream out(dir / name, std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F30:1 Ip A1:1 C420jpeg\n";
    const std::string picture(static_cast<std::size_t>(width) * height * 3 / 2, '\x80');
    for (int i = 0; i < pictures; ++i) out << "FRAME\n" << picture;
  };
  rawVideo("wide.y4m", 4097, 16, 1);
  rawVideo("tall.y4m", 16, 4097, 1);
  rawVideo("huge.y4m", 16000, 8000, 0);  // its header alone
  rawVideo("widest.y4m", 4096, 8, 2);
  struct Case {
    std::filesystem::path file;
    const char* reason;  // empty: plays through
  };
  for (const Case& c :
       {Case{dir / "missing.mp4", "not a readable video"},
        Case{dir / "text.mp4", "not a readable video"}, Case{dir / "sound.mp4", "no video stream"},
        Case{dir / "half.mp4", "cannot decode"},
        Case{dir / "wide.y4m", "4097 x 16, larger than 4096"},
        Case{dir / "tall.y4m", "16 x 4097, larger than 4096"},
        Case{dir / "huge.y4m", "16000 x 8000, larger than 4096"}, Case{clip, ""}}) {
    SCOPED_TRACE(c.file.filename().string());
    auto decoder = openVideoFile(c.file);
    std::string failure;
    int pictures = 0;
    if (!decoder) {
      failure = decoder.error();
    } else {
      VideoPicture frame;
      for (;;) {
        auto got = (*decoder)->next(frame);
        if (!got) {
          failure = got.error();
          break;
        }
        if (!*got) break;
        ++pictures;
      }
    }
    if (*c.reason) {
      EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    } else {
      EXPECT_EQ(failure, "");
      EXPECT_GT(pictures, 30);
    }
  }
  // The largest size a side may have plays.
  auto widest = openVideoFile(dir / "widest.y4m");
  ASSERT_TRUE(widest) << widest.error();
  VideoPicture frame;
  const auto got = (*widest)->next(frame);
  ASSERT_TRUE(got) << got.error();
  EXPECT_TRUE(*got);
  EXPECT_EQ(frame.width, 4096);
}

TEST_F(VideoPlayerTest, FFmpegDecoderPassesOverPicturesToTheOneDue) {
  const auto clip = platform::gfx::resourcesRoot() / "videos" / "OnbPhone1.mp4";
  // Every picture, decoded one after the other.
  std::vector<VideoPicture> all;
  {
    auto decoder = openVideoFile(clip);
    ASSERT_TRUE(decoder) << decoder.error();
    for (VideoPicture frame; (*decoder)->next(frame).valueOr(false);) all.push_back(frame);
  }
  ASSERT_GT(all.size(), 100u);
  auto decoder = openVideoFile(clip);
  ASSERT_TRUE(decoder) << decoder.error();
  auto& video = **decoder;
  // The picture next() gives after skipping to `time`, as its number in `all`; -1 for none.
  auto after = [&](double time) {
    EXPECT_TRUE(video.skipTo(time));
    VideoPicture frame;
    auto got = video.next(frame);
    if (!got || !*got) return -1;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].time == frame.time) {
        EXPECT_EQ(all[i].pixels, frame.pixels) << i;
        return static_cast<int>(i);
      }
    return -2;
  };
  EXPECT_EQ(after(1.0), 30);   // due exactly then
  EXPECT_EQ(after(1.05), 31);  // between pictures: the one before
  EXPECT_EQ(after(0.5), 32);   // past it: on from where it was
  EXPECT_EQ(after(2.0), 60);   // the next picture read ahead is given, not lost
  const int last = static_cast<int>(all.size()) - 1;
  EXPECT_EQ(after(1e9), last);  // past the end: the last picture
  EXPECT_EQ(after(1e9), -1);
  ASSERT_TRUE(video.rewind());
  EXPECT_EQ(after(0), 0);
  EXPECT_EQ(after(0), 1);  // already there: nothing passed over
}

TEST_F(VideoPlayerTest, VideoLibrariesThatCannotBeLoadedFailEveryOpenWithTheReason) {
  const auto clip = platform::gfx::resourcesRoot() / "videos" / "OnbPhone1.mp4";
  using Names = VideoLibraries::Names;
  auto with = [](std::string Names::*which, std::string name) {
    Names names = VideoLibraries::installed();
    names.*which = std::move(name);
    return names;
  };
  struct Case {
    const char* what;
    Names names;
    const char* reason;  // empty: opens
  };
  for (const Case& c : {
           Case{"installed", VideoLibraries::installed(), ""},
           Case{"no container library", with(&Names::format, "libsentrova-none.so.1"),
                "cannot load the video libraries (libsentrova-none.so.1: cannot open"},
           Case{"no codec library", with(&Names::codec, "libsentrova-none.so.2"),
                "cannot load the video libraries (libsentrova-none.so.2: cannot open"},
           Case{"no picture converter", with(&Names::scale, "libsentrova-none.so.3"),
                "cannot load the video libraries (libsentrova-none.so.3: cannot open"},
           Case{"a library of something else", with(&Names::util, "libm.so.6"),
                "the video library libm.so.6 has no function av_strerror"},
       }) {
    SCOPED_TRACE(c.what);
    const auto libraries = VideoLibraries::load(c.names);
    auto decoder = openVideoFileWith(clip, libraries);
    if (*c.reason) {
      ASSERT_FALSE(decoder);
      EXPECT_EQ(decoder.error().rfind(c.reason, 0), 0u) << decoder.error();
    } else {
      ASSERT_TRUE(decoder) << decoder.error();
      VideoPicture frame;
      auto got = (*decoder)->next(frame);
      ASSERT_TRUE(got) << got.error();
      EXPECT_TRUE(*got);
    }
  }
}

TEST_F(VideoPlayerTest, FFmpegPicturesAreOpaqueToTheirLastColumn) {
  // Neither clip's width is a multiple of 8, where the converter's fast paths work in groups.
  for (const char* name : {"OnbPhone1", "OnbPad1"}) {
    SCOPED_TRACE(name);
    auto decoder =
        openVideoFile(platform::gfx::resourcesRoot() / "videos" / (name + std::string(".mp4")));
    ASSERT_TRUE(decoder) << decoder.error();
    VideoPicture frame;
    auto got = (*decoder)->next(frame);
    ASSERT_TRUE(got && *got);
    ASSERT_NE(frame.width % 8, 0);
    ASSERT_GE(frame.stride, frame.width * 4);
    int transparent = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.pixels[static_cast<std::size_t>(y * frame.stride + x * 4 + 3)] != 255)
          ++transparent;
    EXPECT_EQ(transparent, 0);
  }
}
