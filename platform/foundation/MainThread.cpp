/*
 * Decides whether the caller is on the main thread and reports a failed check. A current dispatch
 * queue decides on its own; thread ids are compared only outside every queue.
 */
#include "platform/foundation/MainThread.h"

#include <string>
#include <thread>

#include "platform/foundation/Check.h"
#include "platform/foundation/Dispatch.h"

namespace platform::foundation {
namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id gProcessThread = std::this_thread::get_id();

}  // namespace

bool isMainThread() {
  const DispatchQueue* queue = DispatchQueue::current();
  if (queue != nullptr) return queue == &DispatchQueue::main();
  return std::this_thread::get_id() == gProcessThread;
}

void mainThreadCheckFailed(const std::source_location& where) {
  const DispatchQueue* queue = DispatchQueue::current();
  std::string message = "A main-only call ran off the main thread (";
  // The message names the queue when there is one.
  message += queue != nullptr ? "on the queue \"" + queue->label() + "\"" : "on another thread";
  message += ")";
  checkFailed(message, "isMainThread()", where.file_name(), static_cast<int>(where.line()),
              where.function_name());
}

}  // namespace platform::foundation
