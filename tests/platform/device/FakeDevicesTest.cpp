/*
 * Holds compile-time checks and nothing to run: each assertion demands that a fake derives from
 * its interface and is not abstract. A pure virtual function added to an interface without an
 * override in its fake therefore stops the build here, rather than at the first test that creates
 * the fake.
 */
#include <type_traits>

#include "support/fakes/FakeAdMediation.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeAudioDevice.h"
#include "support/fakes/FakeConnectivity.h"
#include "support/fakes/FakeFacebook.h"
#include "support/fakes/FakeHaptics.h"
#include "support/fakes/FakeNotifications.h"
#include "support/fakes/FakeRemoteSettings.h"
#include "support/fakes/FakeUrlOpener.h"

namespace orvane::fakes {

// Every fake must stay a complete stand-in for its interface as the interfaces grow.
template <class Fake, class Interface>
constexpr bool Fits = std::is_base_of_v<Interface, Fake> && !std::is_abstract_v<Fake>;

// The fake comes first and the interface second; swapped, is_base_of_v would be false.
static_assert(Fits<FakeAdMediation, platform::IAdMediation>);
static_assert(Fits<FakeAnalyticsSink, platform::IAnalyticsSink>);
static_assert(Fits<FakeAudioDevice, platform::IAudioDevice>);
static_assert(Fits<FakeConnectivity, platform::IConnectivity>);
static_assert(Fits<FakeFacebook, platform::IFacebook>);
static_assert(Fits<FakeHaptics, platform::IHaptics>);
static_assert(Fits<FakeNotifications, platform::INotifications>);
static_assert(Fits<FakeRemoteSettings, platform::IRemoteSettings>);
static_assert(Fits<FakeUrlOpener, platform::IUrlOpener>);

}  // namespace orvane::fakes
