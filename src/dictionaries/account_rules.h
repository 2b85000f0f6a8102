#pragma once

// Two options are carried out by the posting conditions that they write into the account rules `ndnk`.

namespace zelmina {

class Transaction;

// `voc_sput` of the account rules: whether funds in transit count in the sources of financing.
void write_transit_conditions(Transaction& change, bool counted);
// The same by the stored option; the scheme update ends with this.
void restore_transit_conditions(Transaction& change);

// `voc_all` of the scheme of 0503127: whether the income plan takes other administrators' codes too.
void write_income_plan_conditions(Transaction& change, bool whole_plan);

}  // namespace zelmina
