#pragma once

namespace gv {
class Ref;
}

// The floor as a customer seated on it sees it: what the customer asks of the floor and tells
// it from walking in to checking out. The floor that a customer is a child of is its seat; a
// customer on no floor tells nobody.
class FloorSeat {
public:
    // A portrait kind 1..8 not used by another customer on the floor; counts the customer.
    virtual int getCustomerNo(int tableTag) = 0;
    virtual void setCustomerOrder(int table, int o1, int o2, int o3) = 0;
    // The customer has sat down or walked out: the floor may bring the next one.
    virtual void updateCustomer(gv::Ref* object) = 0;
    virtual void unservedCustomerIncreased() = 0;
    virtual void servedCustomerIncreased() = 0;
    virtual void reduceCurrentFoodCount(int n) = 0;
    virtual void customerLeave(int customerTag) = 0;
    virtual void showMoneyAtTableNo(int tableTag) = 0;
    virtual bool getIsGameOver() const = 0;

protected:
    ~FloorSeat() = default;
};
