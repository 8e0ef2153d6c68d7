#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace icestand {

// A persistent probe of the network: every `intervalSeconds` it sends an HTTP HEAD to `address`
// and reports the round trip in milliseconds, or that no answer came, through `onResult`. Any
// HTTP answer counts as a connection. With no address (the default) it does nothing at all.
// On the web it asks through the browser, so the address must allow the page's origin.
class ConnectivityProbe : public engine::Component {
  ICE_COMPONENT(ConnectivityProbe, engine::Component)
 public:
  enum class Connection { Unknown, Connected, None };
  struct Result {
    bool reached = false;
    int milliseconds = 0;  // the round trip, when reached
    std::string error;     // why not, otherwise
  };

  static inline engine::Ref<ConnectivityProbe> Instance;

  std::string address;
  float intervalSeconds = 10;
  float timeoutSeconds = 5;
  std::function<void(const Result&)> onResult;

  Connection connection() const { return connection_; }
  // True only once a probe has found no connection (and no later one found it again).
  static bool ReportsNoConnection();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<ConnectivityProbe>& t);

 private:
  engine::Sequence Probe();
  void Report(const Result& result);
  Connection connection_ = Connection::Unknown;
};

}  // namespace icestand
