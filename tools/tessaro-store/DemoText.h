#pragma once
// The words of the demo mailbox: subjects, bodies, attachment names and
// contents. Everything comes from the generator handed in, so that the same
// seed gives the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SplitMix64.h"

class DemoText {
 public:
  // Builds the pool of paragraphs that bodies are put together from.
  explicit DemoText(std::uint64_t seed);

  // A subject about `topic` (may be empty). Now and then one with non-ASCII
  // letters, an emoji, a tab or quotes, as real mail has.
  static std::string Subject(std::string_view topic, SplitMix64& rng);
  // A body of about `bytes` bytes (never much less): greeting, paragraphs,
  // sign-off; a reply also quotes the mail it answers.
  std::string Body(const std::string& greeted, const std::string& signer, std::size_t bytes, bool isReply,
                   SplitMix64& rng) const;
  static std::string FileName(SplitMix64& rng);
  // `bytes` bytes that start like a file of the name's type and go on with
  // noise, as compressed documents and pictures look.
  static std::string FileContent(const std::string& fileName, std::size_t bytes, SplitMix64& rng);

 private:
  std::vector<std::string> paragraphs_;
};
