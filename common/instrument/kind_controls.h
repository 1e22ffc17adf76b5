#pragma once
// The ids of a dialog's six kind radios (spot, futures, front and back continuous futures, call,
// put) and of its contract controls (delivery list and label, strike list and label). 0 stands
// for a control the dialog does not have.
namespace common::instrument {

struct KindRadios {
    int spot = 0;
    int futures = 0;
    int front = 0;
    int back = 0;
    int call = 0;
    int put = 0;
};

struct ContractControls {
    int deliveryList = 0;
    int deliveryLabel = 0;
    int strikeList = 0;
    int strikeLabel = 0;
};

} // namespace common::instrument
