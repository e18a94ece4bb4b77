/*
 * Builds the page lists of the four question flows from fixed question tables. Each `Question`
 * holds its text, four answers, an image getter and a picture size. `questionsOf` picks the
 * questions and their order for a flow type. `makeQuestionFlowPages` puts the opening page first,
 * plus the pass-code page in the dark flows, then turns each question into a question page whose
 * view model carries the loaded picture and the answer texts.
 */
#include "onboarding/OnboardingQuestionSets.h"

#include <functional>
#include <string>

#include "assets/Asset.h"
#include "onboarding/OnboardingPages.h"
#include "onboarding/OnbordingTypeOneQuestionViewController.h"
#include "onboarding/OnbordingTypeTwoQuestionViewController.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = OnboardingViewModel::ViewType;

namespace {

// An answer: fixed English text, or a key translated when the list is built.
struct Answer {
  // Shown as written when `keyed` is false; otherwise it is the key handed to
  // `LocalizationManager` when the page is built.
  const char* text;
  bool keyed = false;
};
// For example, key("motion_sensor_title") is translated at build time, while {"Timer"} stays as
// written.
Answer key(const char* name) { return {name, true}; }

struct Question {
  const char* question;
  std::vector<Answer> answers;
  // A getter rather than a loaded image, so the picture is loaded only when `questionPage` builds
  // the page.
  const ImageResource& (*image)();
  // Passed unchanged into the view model's content next to the picture.
  ui::Size size;
};

// Blue flows' questions: kDevice, kProtect, kTrigger, kSound, kVibration and kFlash appear in both
// blue flows, in the same relative order.
const Question kDevice{"Choose the device you want\nto use SNVA on",
                       {{"Phone"}, {"Tablet"}, {"Watch"}, {"Laptop"}},
                       Asset::asset111Image,
                       {315, 144}};
const Question kProtect{"Who do you want to protect\nyour phone from?",
                        {{"Friends"}, {"Parents"}, {"Boyfriend/Girlfriend"}, {"Husband/Wife"}},
                        Asset::asset112Image,
                        {405, 290}};
// Only the first answer is keyed; the other three stay in English.
const Question kTrigger{
    "Great! Select the trigger that\nactivates the alarm",
    {key("motion_sensor_title"), {"Pickpocketing"}, {"Removing from charging"}, {"Timer"}},
    Asset::asset113Image,
    {200, 179}};
const Question kSound{"Choose the alarm sound you like",
                      {{"Dog Barking"}, {"Police Siren"}, {"Train"}, {"Laughing"}},
                      Asset::asset114Image,
                      {330, 196}};
const Question kVibration{"What vibration mode should\nturn on when triggered?",
                          {{"Tik-tok"}, {"Waves"}, {"Pulse"}, {"Mono"}},
                          Asset::asset115Image,
                          {322, 172}};
// The second answer names a flash mode, like the other three.
const Question kFlash{"Select the flash light\nsignal mode",
                      {{"Slow blinking"}, {"Fast blinking"}, {"Always on"}, {"Do not turn on"}},
                      Asset::asset116Image,
                      {393, 393}};
// kActiveTime, kWhen, kNotify and kDuration are used only by the longer blue flow (oneTwo).
const Question kActiveTime{
    "What time is\nthe protection active?",
    {{"All the time"}, {"Only at night"}, {"Only during the day"}, {"When I turn it on myself"}},
    Asset::asset123,
    {181, 185}};
const Question kWhen{"When would you use\nSNVA protection?",
                     {{"So that a thief does not steal"},
                      {"When I sleep"},
                      {"When I take a shower"},
                      {"When I listen to music"}},
                     Asset::asset124,
                     {153, 170}};
const Question kNotify{"Send you a notification\nafter triggering?",
                       {{"Yes"}, {"No"}, {"Yes, but without sound"}, {"I'll choose later"}},
                       Asset::asset125,
                       {160, 177}};
const Question kDuration{"Select the duration of\nthe alarm sound",
                         {{"15 seconds"}, {"30 seconds"}, {"1 minute"}, {"2 minutes"}},
                         Asset::asset128,
                         {159, 159}};

// Dark flows' questions, with their own pictures and sizes. Some reorder the answers: kDarkNotify
// lists "No" before "Yes", and kDarkTrigger puts "Removing from charging" first.
const Question kDarkDevice{"Choose the device you\nwant to use SNVA on",
                           {{"Phone"}, {"Tablet"}, {"Watch"}, {"Laptop"}},
                           Asset::asset211Image,
                           {121, 260}};
const Question kDarkProtect{"Who to protect\nyour phone from?",
                            {{"Friends"}, {"Parents"}, {"Boyfriend/Girlfriend"}, {"Husband/Wife"}},
                            Asset::asset212Image,
                            {167, 260}};
const Question kDarkActiveTime{
    "What time is\nthe protection active?",
    {{"All the time"}, {"Only at night"}, {"Only during the day"}, {"When I turn it on myself"}},
    Asset::asset213Image,
    {250, 230}};
const Question kDarkNotify{"Send you a notification\nafter triggering?",
                           {{"No"}, {"Yes"}, {"Yes, but without sound"}, {"I'll choose later"}},
                           Asset::asset214Image,
                           {185, 230}};
const Question kDarkTrigger{
    "Select the trigger\nthat activates the alarm",
    {{"Removing from charging"}, key("motion_sensor_title"), {"Pickpocketing"}, {"Timer"}},
    Asset::asset215Image,
    {182, 260}};
const Question kDarkSound{"Choose the\nalarm sound you like",
                          {{"Dog Barking"}, {"Police Siren"}, {"Train"}, {"Laughing"}},
                          Asset::asset216Image,
                          {172, 240}};
const Question kDarkVibration{"A little more... Select the\nvibration mode",
                              {{"Tik-tok"}, {"Waves"}, {"Pulse"}, {"Mono"}},
                              Asset::asset217Image,
                              {313, 166}};
// The first two answers are keys and are translated when the page is built; the last two stay in
// English.
const Question kDarkFlash{
    "Select the flash light\nsignal mode",
    {key("option_disco"), key("option_sos"), {"Always on"}, {"Do not turn on"}},
    Asset::asset218Image,
    {185, 230}};
const Question kDarkDuration{"Select the duration\nof the alarm",
                             {{"15 seconds"}, {"30 seconds"}, {"1 minute"}, {"2 minutes"}},
                             Asset::asset219Image,
                             {120, 260}};

template <class Page>
std::shared_ptr<ui::ViewController> questionPage(const Question& q) {
  // The answers start empty and are filled below in table order, so the page lists them in the
  // order written above.
  OnbordingTypeAnyQuestionViewModel::Content content{q.question, {}, q.image().load(), q.size};
  for (const auto& answer : q.answers)
    content.answers.push_back(answer.keyed ? LocalizationManager::shared().localized(answer.text)
                                           : std::string(answer.text));
  // Each call creates a new view model and a new page, so two calls never share a page.
  return makeScreen<Page>(std::make_shared<OnbordingTypeAnyQuestionViewModel>(std::move(content)));
}

template <class Page>
std::shared_ptr<ui::ViewController> plainPage() {
  // The opening and pass-code pages carry no data, only a plain base view model.
  return makeScreen<Page>(std::make_shared<BaseViewModel>());
}

// Question counts per flow: oneOne 6, oneTwo 10, twoOne 9, twoTwo 5.
std::vector<const Question*> questionsOf(ViewType type) {
  switch (type) {
    case ViewType::oneOne:
      return {&kDevice, &kProtect, &kTrigger, &kSound, &kVibration, &kFlash};
    case ViewType::oneTwo:
      return {&kDevice,  &kProtect, &kActiveTime, &kWhen,      &kNotify,
              &kTrigger, &kSound,   &kDuration,   &kVibration, &kFlash};
    case ViewType::twoOne:
      return {&kDarkDevice, &kDarkProtect,   &kDarkActiveTime, &kDarkNotify,  &kDarkTrigger,
              &kDarkSound,  &kDarkVibration, &kDarkFlash,      &kDarkDuration};
    case ViewType::twoTwo:
      return {&kDarkDevice, &kDarkProtect, &kDarkNotify, &kDarkSound, &kDarkFlash};
  }
  // Reached only for a value outside the four cases; the flow then has only its opening page or
  // pages.
  return {};
}

}  // namespace

std::vector<std::shared_ptr<ui::ViewController>> makeQuestionFlowPages(ViewType type) {
  // Only oneOne and oneTwo are blue; any other value takes the dark path with the pass-code page.
  // For example, twoTwo gives 2 + 5 = 7 pages, and oneTwo gives 1 + 10 = 11.
  const bool blue = type == ViewType::oneOne || type == ViewType::oneTwo;
  std::vector<std::shared_ptr<ui::ViewController>> pages;
  if (blue) {
    pages.push_back(plainPage<OnbordingTypeOneFirstViewController>());
  } else {
    pages.push_back(plainPage<OnbordingTypeTwoFirstViewController>());
    pages.push_back(plainPage<OnbordingTypePasswordViewController>());
  }
  // Blue flows build type-one question pages and dark flows build type-two pages, from the same
  // `Question` tables.
  for (const Question* q : questionsOf(type))
    pages.push_back(blue ? questionPage<OnbordingTypeOneQuestionViewController>(*q)
                         : questionPage<OnbordingTypeTwoQuestionViewController>(*q));
  return pages;
}

}  // namespace sentrova
