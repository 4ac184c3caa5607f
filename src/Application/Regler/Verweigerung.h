#pragma once
// Refusals of requested changes, recorded for the thread that asked.
//
// Every path that refuses a change it was asked for records the refusal
// with vFkt_Verweigert, in the thread that asked (side effects and
// switching run in the writer's thread), whatever flag, alarm or message
// tells the operator: a side effect of put_parameter_pre that leaves the
// value as it was or sets another (the sensor interlock, the limiter
// input, the distributor configuration while on or without its EEPROM,
// the remote view and its code, a network setting, a language that cannot
// be loaded), and a refused switch-on (InternSwitchON: the limiter's
// lock-out, the external release, the flow sensor, a phase or
// control-sensor fault, a local source under remote control). A peer's
// writer tells from cVerweigerungen whether what it carried out was
// refused, and answers so (the companion's "1", Modbus exception 4, the
// parameter channel's 3, the SPI protocol's error byte).
//
// Threads: any; each thread counts its own refusals.

// Records one refusal for the calling thread.
void vFkt_Verweigert();

// The refusals the calling thread records from this object's making on.
class cVerweigerungen {
public:
    cVerweigerungen();
    bool bVerweigert() const;

private:
    unsigned vorher_;
};
